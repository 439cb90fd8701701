/*
 * Shows a small application-modal wait window with a Cancel button while a query runs. It appears
 * only after a delay, centred on the widget it is given. Pressing Cancel disables the button and
 * emits cancelled, so the signal fires at most once.
 */
#include "queries/QueryWait.h"

#include "kit/FormKit.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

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
        m_cancel->setEnabled(false);
        emit cancelled();
    });
    // A quick query finishes before the window ever appears. Because the timer's context is this,
    // the lambda does not run once the window is destroyed.
    QTimer::singleShot(ShowAfterMs, this, [this] {
        // The window is centred on the parent's centre in screen coordinates; without a parent it
        // keeps its position.
        if (QWidget *w = parentWidget())
            move(w->mapToGlobal(w->rect().center()) - rect().center());
        show();
        raise();
    });
}
