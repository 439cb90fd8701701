#include "calendar/frmDatesShow.h"

#include "calendar/DatesListStore.h"
#include "calendar/DatesReport.h"
#include "calendar/FillUsers.h"
#include "calendar/frmDate.h"
#include "core/ChildWindow.h"
#include "core/ErrorBox.h"
#include "core/FormKit.h"
#include "core/MainMod.h"
#include "core/PeriodBoxes.h"
#include "platform/DatePicker.h"
#include "platform/Fonts.h"
#include "platform/GreekLocale.h"
#include "platform/UiServices.h"
#include "platform/WaitCursor.h"
#include "printing/ReportPreview.h"

#include <QComboBox>
#include <QTreeWidget>

namespace {

constexpr int KeyRole = Qt::UserRole + 2;
const QString hhmm = QStringLiteral("HH:mm");

QList<PeriodListWindow::Column> columns()
{
    QList<PeriodListWindow::Column> list{
        {QStringLiteral("Επαφή")},
        {QStringLiteral("Θέμα"), false, QStringLiteral("Subject")},
        {QStringLiteral("Τόπος"), false, QStringLiteral("Location")},
        {QStringLiteral("Ημέρα"), false, QStringLiteral("Day"), FormKit::widestDate()},
        {QStringLiteral("Έναρξη"), false, QStringLiteral("Start")},
        {QStringLiteral("Τέλος"), false, QStringLiteral("End")},
    };
    if (MainMod::gUsersOn)
        list << PeriodListWindow::Column{QStringLiteral("Χρήστης")}
             << PeriodListWindow::Column{QStringLiteral("Εντολέας")};
    return list;
}

void failed(const QString &detail)
{
    ErrorBox::show(ErrorBox::situationText(ErrorBox::Situation::Process) +
                       QStringLiteral("\nΕλέγχετε τα πεδία της ημερομηνίας! "),
                   detail);
}

const QString badDate = QStringLiteral("Μη έγκυρη ημερομηνία");

} // namespace

frmDatesShow::frmDatesShow()
    : PeriodListWindow(QStringLiteral("frmDatesShow"), QStringLiteral("Λίστα Συναντήσεων"),
                       QStringLiteral("lvDates"), columns())
{
    ChildWindow::keepPlace(this, {QStringLiteral("DateShowLeft"), QStringLiteral("DateShowTop")});
    m_users = FormKit::place(new QComboBox(this), QStringLiteral("Combo1"), 5920, 405, 1815, 330);
    m_users->setFont(Fonts::font(QStringLiteral("Tahoma"), 9, true));
    m_users->setStyleSheet(QStringLiteral("QComboBox#Combo1 { background: #FFFFC0; }"));
    m_users->setVisible(false);
    setTabOrder(period()->toPicker(), m_users);

    const QDate today = ui().today();
    period()->setPeriod(today, today.addDays(7));
    if (MainMod::gUsersOn && FillUsers::fill(m_users)) {
        // The typed log-in name may differ in case from the stored one; a name the users file
        // no longer holds is still the user's own entry.
        int at = m_users->findText(MainMod::gUserName, Qt::MatchFixedString);
        if (at < 0) {
            m_users->addItem(MainMod::gUserName);
            at = m_users->count() - 1;
        }
        m_users->setCurrentIndex(at);
    }
    connect(list(), &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { openAppointment(item); });
    fill();
}

frmDatesShow *frmDatesShow::bringForward()
{
    return ChildWindow::open<frmDatesShow>([] { return new frmDatesShow; });
}

qint64 frmDatesShow::rowKey(const QTreeWidgetItem *item)
{
    return item ? item->data(0, KeyRole).toLongLong() : 0;
}

void frmDatesShow::fill()
{
    QTreeWidget *view = list();
    view->clear();
    m_shown.reset();
    if (!period()->valid()) {
        failed(badDate);
        return;
    }
    // A hidden or empty selector lists every user.
    std::optional<QString> user;
    if (MainMod::gUsersOn && !m_users->currentText().isEmpty())
        user = m_users->currentText();
    // A restricted user sees only the own, even when the selector could not be filled.
    if (MainMod::restrictedUser())
        user = MainMod::gUserName;
    const WaitCursor wait;
    const auto rows =
        DatesListStore::inPeriod(MainMod::gConn(), period()->from(), period()->to(), user);
    if (!rows.ok()) {
        failed(rows.error);
        return;
    }
    const bool users = MainMod::gUsersOn;
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.value->size());
    for (const Dates::Record &r : *rows.value) {
        QStringList texts{r.contact,
                          r.subject,
                          r.location,
                          GreekLocale::date(r.day),
                          r.start.isValid() ? r.start.toString(hhmm) : QString(),
                          r.end.isValid() ? r.end.toString(hhmm) : QString()};
        if (users)
            texts << r.user << r.entoleas;
        auto *item = new QTreeWidgetItem(texts);
        item->setData(0, KeyRole, r.aa);
        items << item;
    }
    view->addTopLevelItems(items);
    m_shown = std::make_pair(period()->from(), period()->to());
}

void frmDatesShow::print()
{
    // The period of the rows shown; the boxes' own when the last fill failed.
    std::pair<QDate, QDate> span;
    if (m_shown) {
        span = *m_shown;
    } else if (period()->valid()) {
        span = {period()->from(), period()->to()};
    } else {
        ErrorBox::show(ErrorBox::Situation::Process, badDate);
        return;
    }
    const auto rows =
        DatesListStore::inPeriod(MainMod::gConn(), span.first, span.second, MainMod::gUserName);
    if (!rows.ok()) {
        ErrorBox::show(ErrorBox::Situation::Process, rows.error);
        return;
    }
    ReportPreview::open(
        DatesReport::report(*rows.value, MainMod::gUsersOn ? MainMod::gUserName : QString()));
}

void frmDatesShow::openAppointment(QTreeWidgetItem *item)
{
    const qint64 aa = rowKey(item);
    if (aa > 0)
        frmDate::openEdit(aa);
}
