#pragma once

#include <QElapsedTimer>
#include <QWidget>

class QPushButton;

// The wait box of a query that takes long: it appears once the query has run for a moment (on a
// timer, so a window that waits in its event loop needs nothing more), its "Άκυρο" stops the
// query (cancelled), and it goes when the object does. A query run on the window's thread asks
// it often (HandSql's stopAsked); each ask lets the box paint and take the click.
class QueryWait : public QWidget
{
    Q_OBJECT
public:
    explicit QueryWait(QWidget *over);

    // Lets events run now and then once the box is due (so it shows, paints and takes the
    // click), and says whether "Άκυρο" was pressed.
    [[nodiscard]] bool stopAsked();

    static constexpr int ShowAfterMs = 400;

signals:
    void cancelled();

private:
    QElapsedTimer m_running;
    qint64 m_lastEvents = 0;
    bool m_cancelled = false;
    QPushButton *m_cancel = nullptr;
};
