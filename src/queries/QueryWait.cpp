#include "queries/QueryWait.h"

#include "kit/FormKit.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// Often enough that the box answers at once, seldom enough that the query hardly notices.
constexpr qint64 EventsEveryMs = 30;

} // namespace

QueryWait::QueryWait(QWidget *over)
    : QWidget(over, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmQueryWait"));
    setWindowTitle(QStringLiteral("Αναμονή"));
    // Nothing else is touched while the query runs under it.
    setWindowModality(Qt::ApplicationModal);
    FormKit::label(this, QStringLiteral("lblWait"), QStringLiteral("Το ερώτημα εκτελείται..."), 240,
                   240, 3600);
    m_cancel = FormKit::button(this, QStringLiteral("cmdCancel"), QStringLiteral("Άκυρο"), 2460,
                               660, 1380, 405);
    m_cancel->setCursor(Qt::ArrowCursor);
    setFixedSize(Twips::rect(0, 0, 4080, 1305).size());
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_cancelled = true;
        m_cancel->setEnabled(false);
        emit cancelled();
    });
    m_running.start();
    QTimer::singleShot(ShowAfterMs, this, [this] {
        if (QWidget *w = parentWidget())
            move(w->mapToGlobal(w->rect().center()) - rect().center());
        show();
        raise();
    });
}

bool QueryWait::stopAsked()
{
    const qint64 now = m_running.elapsed();
    // From the moment the box is due, events run now and then: its timer shows it, and it
    // paints and takes the click.
    if (now >= ShowAfterMs && now - m_lastEvents >= EventsEveryMs) {
        m_lastEvents = now;
        QCoreApplication::processEvents();
    }
    return m_cancelled;
}
