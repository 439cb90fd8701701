#include "kit/frmPGB.h"

#include "kit/FormKit.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <algorithm>

namespace {

QLabel *picture(QWidget *parent, const char *name, QStyle::StandardPixmap icon, int left, int top)
{
    auto *l = FormKit::place(new QLabel(parent), QString::fromLatin1(name), left, top, 480, 480);
    l->setPixmap(parent->style()->standardIcon(icon).pixmap(32, 32));
    return l;
}

} // namespace

frmPGB::frmPGB()
{
    setObjectName(QStringLiteral("frmPGB"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setAttribute(Qt::WA_DeleteOnClose, false);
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
    // By value: the caller's maximum stays as it was.
    if (maxValue == 0)
        maxValue = 1;
    m_header->setText(headerX.isEmpty() ? QStringLiteral("Busy Processing...Please wait")
                                        : headerX);
    const double exact = double(value) / double(maxValue) * 100.0;
    const int p = int(std::clamp(exact, 0.0, 100.0));
    m_percent = p;
    if (!m_held.isEmpty()) {
        m_time->setText(m_held);
    } else if (p % 10 == 0) {
        // Whole seconds since the window came up, so a pass over midnight still counts on.
        const double elapsed = double(m_start.msecsTo(ui().now())) / 1000.0;
        const double remaining = p == 0 ? 198 * elapsed : 2 * elapsed * 100 / p - 2 * elapsed;
        const qint64 secs = std::max<qint64>(0, qint64(remaining + 0.5)) % 86400;
        m_time->setText(QStringLiteral("Time Remaining : %1:%2:%3")
                            .arg(secs / 3600, 2, 10, QLatin1Char('0'))
                            .arg(secs / 60 % 60, 2, 10, QLatin1Char('0'))
                            .arg(secs % 60, 2, 10, QLatin1Char('0')));
    }
    m_perc->setText(QString::number(p) + QStringLiteral("% Completed"));
    m_strip->resize(m_frame->width() * p / 100, m_strip->height());
}

void frmPGB::setCancellable()
{
    if (findChild<QPushButton *>(QStringLiteral("cmdCancel")))
        return;
    setFixedSize(Twips::toPx(5910), Twips::toPx(1545 + 480));
    auto *cancel = FormKit::button(this, QStringLiteral("cmdCancel"), QStringLiteral("Ακύρωση"),
                                   2175, 1560, 1455, 375);
    connect(cancel, &QPushButton::clicked, this, [this, cancel] {
        m_cancelled = true;
        cancel->setEnabled(false);
        emit cancelAsked();
    });
    cancel->show();
}

void frmPGB::holdOn(const QString &reason)
{
    m_held = reason;
    m_time->setText(reason);
    if (auto *cancel = findChild<QPushButton *>(QStringLiteral("cmdCancel"))) {
        cancel->setEnabled(false);
        cancel->setToolTip(reason);
    }
}

void frmPGB::animate()
{
    ++m_position;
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
