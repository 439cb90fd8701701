#pragma once

#include <QDateTime>
#include <QWidget>

class QLabel;
class QTimer;

// How far a long pass has come: heading, time left, strip, percentage and a moving picture.
// The caller shows it before the first row and closes it at the end.
class frmPGB : public QWidget
{
    Q_OBJECT
public:
    frmPGB();

    // Reports value of maxValue (a maximum of 0 counts as 1); an empty heading shows the
    // general one. The colour has no effect.
    void Progress(qint64 value, qint64 maxValue, const QString &headerX = QString(), int color = 0);

    // The percentage of the last report, 0 to 100.
    [[nodiscard]] int percent() const { return m_percent; }

    // Offers a "Ακύρωση" button below the strip (a job the user may stop).
    void setCancellable();
    [[nodiscard]] bool cancelled() const { return m_cancelled; }
    // The job can no longer stop: "Ακύρωση" greyed, the reason shown in place of the time left.
    void holdOn(const QString &reason);

signals:
    // The user clicked "Ακύρωση".
    void cancelAsked();

private:
    void animate();

    QLabel *m_header = nullptr;
    QLabel *m_time = nullptr;
    QLabel *m_perc = nullptr;
    QWidget *m_frame = nullptr;
    QWidget *m_strip = nullptr;
    QLabel *m_go[2] = {};
    QTimer *m_timer = nullptr;
    QDateTime m_start;
    int m_position = 720;
    int m_picture = 0;
    int m_percent = 0;
    bool m_cancelled = false;
    QString m_held;
};
