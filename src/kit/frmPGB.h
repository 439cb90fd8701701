#pragma once

#include <QDateTime>
#include <QWidget>

class QLabel;
class QTimer;

// How far a long pass has come: heading, time left, strip, percentage and a moving picture.
// The job layer shows it before the first row and deletes it at the end; it holds no other
// window (not modal), and meanwhile it cannot be closed: a close from the window manager, and
// Escape, answer as "Ακύρωση" does, when offered.
// The time left shows once the step has run far enough to tell (MeasuredPercent, MeasuredMs).
class frmPGB : public QWidget
{
    Q_OBJECT
public:
    // How far a step must have run before its time left is told: what came before is too
    // little to estimate from.
    static constexpr int MeasuredPercent = 5;
    static constexpr qint64 MeasuredMs = 3000;

    // Kept in front of `over` (the main window), when given.
    explicit frmPGB(QWidget *over = nullptr);

    // Reports value of maxValue; an empty heading shows the general one. A maximum of 0 (a step
    // that cannot count) shows a busy strip with the heading, and neither percentage nor time
    // left. The colour has no effect.
    void Progress(qint64 value, qint64 maxValue, const QString &headerX = QString(), int color = 0);

    // The percentage of the last report, 0 to 100.
    [[nodiscard]] int percent() const { return m_percent; }

    // Offers a "Ακύρωση" button below the strip (a job the user may stop).
    void setCancellable();
    [[nodiscard]] bool cancelled() const { return m_cancelled; }
    // As a click on "Ακύρωση", when it is offered and not greyed.
    void cancel();
    // Greys "Ακύρωση" and says why the work can no longer stop.
    void refuseCancel(const QString &reason);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

signals:
    // The user clicked "Ακύρωση".
    void cancelAsked();

private:
    void animate();
    void moveBusyStrip();

    QLabel *m_header = nullptr;
    QLabel *m_time = nullptr;
    QLabel *m_perc = nullptr;
    QWidget *m_frame = nullptr;
    QWidget *m_strip = nullptr;
    QLabel *m_go[2] = {};
    QTimer *m_timer = nullptr;
    QDateTime m_start;
    // The step now counted: when it started, its total, its last count and whether its time
    // left has been told.
    QDateTime m_stepStart;
    qint64 m_stepTotal = -1;
    qint64 m_stepDone = 0;
    bool m_estimated = false;
    int m_position = 720;
    int m_picture = 0;
    int m_percent = 0;
    bool m_busy = false;
    int m_busyAt = 0;
    QString m_refusal;
    bool m_cancelled = false;
    bool m_stopping = false;
};
