/*
 * Builds a fixed-size progress window from twip-placed labels and a strip inside a frame, then
 * drives it from two sources. Progress calls set the heading, percentage, strip width and an
 * estimated time left. A 100 ms timer moves the picture across and, for a step without a total,
 * slides the busy strip. setCancellable adds an optional button whose click marks the window
 * stopping and emits cancelAsked; Escape and a window close go through cancel. A refusal reason or
 * the stopping state keeps later reports from overwriting the time text.
 */
#include "kit/frmPGB.h"

#include "kit/FormKit.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <algorithm>

namespace {

// Places a 32-pixel standard style icon in a 480-twip square at the given twips; callers keep the
// label only where they later move it.
QLabel *picture(QWidget *parent, const char *name, QStyle::StandardPixmap icon, int left, int top)
{
    auto *l = FormKit::place(new QLabel(parent), QString::fromLatin1(name), left, top, 480, 480);
    l->setPixmap(parent->style()->standardIcon(icon).pixmap(32, 32));
    return l;
}

} // namespace

frmPGB::frmPGB(QWidget *over)
    : QWidget(over)
{
    setObjectName(QStringLiteral("frmPGB"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The first step's time left is measured from here (see Progress).
    m_start = ui().now();

    m_header = FormKit::label(this, QStringLiteral("lblHeader"), QStringLiteral("Busy ..."),
                              Fonts::font(QStringLiteral("MS Sans Serif"), 9.75, true), 15, 0, 5535,
                              255, FormKit::Fit::Keep);
    m_header->setAlignment(Qt::AlignCenter);
    m_header->setStyleSheet(QStringLiteral("color: #000080;"));

    picture(this, "imgStart", QStyle::SP_DriveHDIcon, 15, 240);
    m_go[0] = picture(this, "imgGo_0", QStyle::SP_FileIcon, 255, 210);
    m_go[1] = picture(this, "imgGo_1", QStyle::SP_FileIcon, 2655, 210);
    m_go[1]->hide();
    picture(this, "imgEnd", QStyle::SP_DialogSaveButton, 5040, 240);

    m_time = FormKit::place(new QLabel(QStringLiteral("Processing ..."), this),
                            QStringLiteral("lblTime"), 0, 735, 5580, 225);
    m_time->setAlignment(Qt::AlignCenter);
    m_time->setAutoFillBackground(true);
    m_time->setStyleSheet(QStringLiteral("color: black; background-color: #E0E0E0;"));

    m_frame = FormKit::place(new QWidget(this), QStringLiteral("Picture1"), 15, 945, 5580, 250);
    m_strip = FormKit::place(new QWidget(m_frame), QStringLiteral("chkPrg"), 0, 0, 5535, 200);
    m_strip->setAutoFillBackground(true);
    m_strip->setStyleSheet(QStringLiteral("background-color: #808080;"));
    m_strip->resize(0, m_strip->height());

    m_perc = FormKit::label(this, QStringLiteral("lblPerc"), QStringLiteral("0% Completed"),
                            Fonts::font(QStringLiteral("MS Sans Serif"), 8.25, true), 15, 1260,
                            5535, 255, FormKit::Fit::Keep);
    m_perc->setAlignment(Qt::AlignCenter);
    m_perc->setStyleSheet(QStringLiteral("color: #404040;"));

    setFixedSize(Twips::toPx(5910), Twips::toPx(1545));
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move(s.width() / 2 - width() / 2, s.height() / 2 - height() / 2);
    }

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("tmrAnimate"));
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &frmPGB::animate);
    m_timer->start();
}

void frmPGB::Progress(qint64 value, qint64 maxValue, const QString &headerX, int color)
{
    Q_UNUSED(color)
    m_header->setText(headerX.isEmpty() ? QStringLiteral("Busy Processing...Please wait")
                                        : headerX);
    // A step that cannot count has no time left to tell: the strip moves instead.
    m_busy = maxValue <= 0;
    // A new step (another total, or a count that went back) is measured anew; the first is
    // measured from the window's start.
    const QDateTime now = ui().now();
    // A total of -1 means no report has come yet.
    if (m_stepTotal < 0)
        m_stepStart = m_start;
    else if (maxValue != m_stepTotal || value < m_stepDone) {
        // A new step drops the estimate already shown, so it must meet the measuring thresholds
        // again before a time is told.
        m_stepStart = now;
        m_estimated = false;
        if (m_refusal.isEmpty() && !m_stopping)
            m_time->setText(QStringLiteral("Processing ..."));
    }
    m_stepTotal = maxValue;
    m_stepDone = value;
    if (m_busy) {
        m_percent = 0;
        m_perc->clear();
        if (m_refusal.isEmpty() && !m_stopping)
            m_time->clear();
        // The strip is put at its busy place at once rather than waiting for the next timer tick.
        moveBusyStrip();
        return;
    }
    // Value 30 of 200 gives exact 15.0 and p 15; counts above the total are held at 100.
    const double exact = double(value) / double(maxValue) * 100.0;
    const int p = int(std::clamp(exact, 0.0, 100.0));
    m_percent = p;
    // Whole seconds since the step started, so a pass over midnight still counts on.
    const qint64 elapsedMs = m_stepStart.msecsTo(now);
    const bool measured = value > 0 && (p >= MeasuredPercent || elapsedMs >= MeasuredMs);
    // The time left is told once some count has come and the step has reached 5% or run 3 s; after
    // the first time, it is redrawn only at each whole ten percent.
    if (measured && (p % 10 == 0 || !m_estimated) && m_refusal.isEmpty() && !m_stopping) {
        m_estimated = true;
        const double elapsed = double(elapsedMs) / 1000.0;
        const double remaining =
            p > 0 ? 2 * elapsed * 100 / p - 2 * elapsed : 2 * elapsed * (100.0 / exact - 1);
        // Rounded to whole seconds, never below 0, and wrapped at one day so the hours stay two
        // digits: 3725 s shows 01:02:05.
        const qint64 secs = std::max<qint64>(0, qint64(remaining + 0.5)) % 86400;
        m_time->setText(QStringLiteral("Time Remaining : %1:%2:%3")
                            .arg(secs / 3600, 2, 10, QLatin1Char('0'))
                            .arg(secs / 60 % 60, 2, 10, QLatin1Char('0'))
                            .arg(secs % 60, 2, 10, QLatin1Char('0')));
    }
    m_perc->setText(QString::number(p) + QStringLiteral("% Completed"));
    // The strip is that share of the frame: a 300-pixel frame at 15% gives 45 pixels.
    m_strip->setGeometry(0, m_strip->y(), m_frame->width() * p / 100, m_strip->height());
}

void frmPGB::setCancellable()
{
    if (findChild<QPushButton *>(QStringLiteral("cmdCancel")))
        return;
    // A second call finds the button and keeps it single; the window grows 480 twips to hold the
    // button below the percentage.
    setFixedSize(Twips::toPx(5910), Twips::toPx(1545 + 480));
    auto *cancel = FormKit::button(this, QStringLiteral("cmdCancel"), QStringLiteral("Ακύρωση"),
                                   2175, 1560, 1455, 375);
    connect(cancel, &QPushButton::clicked, this, [this, cancel] {
        // Greyed and said with the click: the job may take a moment to wind down.
        m_cancelled = true;
        m_stopping = true;
        cancel->setEnabled(false);
        m_time->setText(QStringLiteral("Η εργασία σταματά..."));
        emit cancelAsked();
    });
    cancel->show();
}

void frmPGB::cancel()
{
    auto *cancel = findChild<QPushButton *>(QStringLiteral("cmdCancel"));
    // A greyed button, whether from an earlier click or from refuseCancel, makes this do nothing.
    if (cancel && cancel->isEnabled())
        cancel->click();
}

void frmPGB::refuseCancel(const QString &reason)
{
    // Kept so that later Progress calls do not replace the reason with a time or "Processing ...".
    m_refusal = reason;
    m_time->setText(reason);
    if (auto *cancel = findChild<QPushButton *>(QStringLiteral("cmdCancel"))) {
        cancel->setEnabled(false);
        cancel->setToolTip(reason);
    }
}

void frmPGB::closeEvent(QCloseEvent *event)
{
    // Its owner deletes it when the work has ended; a close before then would leave the work
    // running unseen, so it answers as the button does.
    event->ignore();
    cancel();
}

void frmPGB::keyPressEvent(QKeyEvent *event)
{
    // Escape is the Cancel, as in every other window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cancel();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmPGB::moveBusyStrip()
{
    // A fifth of the frame going to and fro.
    const int span = m_frame->width() / 5;
    // room is the travel of the strip's left edge, at least 1 so the modulo cannot divide by zero;
    // m_busyAt is folded back over a 2·room cycle: a 500-pixel frame gives span 100 and room 400,
    // and at 450 places the strip at 350.
    const int room = std::max(1, m_frame->width() - span);
    const int at = m_busyAt % (2 * room);
    m_strip->setGeometry(at < room ? at : 2 * room - at, m_strip->y(), span, m_strip->height());
}

void frmPGB::animate()
{
    if (m_busy) {
        // Each tick steps a twenty-fifth of the frame width, at least one pixel.
        m_busyAt += std::max(1, m_frame->width() / 25);
        moveBusyStrip();
    }
    ++m_position;
    // The position, in twips, advances 201 each tick; passing 2680 it jumps to 3360 and the second
    // picture takes over, and past 5360 it restarts at 920 with the first. The 3250 bound keeps
    // the jump from repeating once past it.
    if (m_position > 2680 && m_position < 3250) {
        m_position = 3160;
        m_picture = 1;
    } else if (m_position > 5360) {
        m_position = 720;
        m_picture = 0;
    }
    m_go[m_picture]->show();
    m_go[1 - m_picture]->hide();
    m_position += 200;
    m_go[m_picture]->move(Twips::toPx(m_position), m_go[m_picture]->y());
}
