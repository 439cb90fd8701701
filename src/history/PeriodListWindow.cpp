#include "history/PeriodListWindow.h"

#include "kit/ChildWindow.h"
#include "kit/FormKit.h"
#include "kit/PeriodBoxes.h"
#include "kit/ThreadedFill.h"
#include "platform/DateBox.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "session/Hooks.h"

#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>

namespace PeriodList {

PeriodBoxes *build(ListWindowBase *window, const QString &name, const QString &caption,
                   const std::function<void()> &print)
{
    window->setObjectName(name);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(caption);
    window->setFixedSize(Twips::rect(0, 0, 11160, 7425).size());
    const QFont bold = Fonts::font(QStringLiteral("Tahoma"), 9, true);

    FormKit::label(window, QStringLiteral("Label1_0"), QStringLiteral("Από:"), bold, 600, 450, 615);
    FormKit::label(window, QStringLiteral("Label2"), QStringLiteral("Έως:"), bold, 3360, 450, 615);
    auto *period = new PeriodBoxes(window, 1200, 3960, 450);
    QWidget::setTabOrder(window->view(), period->fromBox());

    const auto commands = FormKit::listCommands(window);
    QObject::connect(commands[0], &QToolButton::clicked, window, [window, period] {
        PeriodBoxes::sayIfReversed(period->from(), period->to());
        window->fill();
    });
    QObject::connect(commands[1], &QToolButton::clicked, window, print);
    QObject::connect(commands[2], &QToolButton::clicked, window,
                     [window] { ChildWindow::close(window); });
    QObject::connect(window->view(), &QTreeView::doubleClicked, window,
                     [](const QModelIndex &index) {
                         // The blank and totals rows name no card.
                         if (const qint64 code = ListWindowBase::rowCode(index); code != 0)
                             Hooks::showCardInWindow(code, false);
                     });
    QTimer::singleShot(0, window, [window] { window->fill(); });
    return period;
}

bool withinWeek(const QDate &from, const QDate &to)
{
    return qAbs(from.daysTo(to)) < 7;
}

QList<std::pair<QDate, QDate>> ranges(const QDate &from, const QDate &to)
{
    const QDate first = qMin(from, to);
    const QDate last = qMax(from, to);
    if (withinWeek(first, last))
        return {{first, last}};
    // A month of 145,000 movements read in two halves took 160 ms, in four 90. Three parts for
    // each reader: a reader held up for a few milliseconds (its processor given to another
    // thread) held up the whole list by as much when each read a quarter.
    const qint64 days = first.daysTo(last) + 1;
    const qint64 parts = std::min<qint64>(3 * ThreadedFill::readersAtOnce(), days);
    QList<std::pair<QDate, QDate>> out;
    QDate start = first;
    for (qint64 k = 1; k <= parts; ++k) {
        const QDate end = k == parts ? last : first.addDays(days * k / parts - 1);
        out.append({start, end});
        start = end.addDays(1);
    }
    return out;
}

} // namespace PeriodList
