#pragma once

#include <QElapsedTimer>
#include <QWidget>

class QPushButton;

// The wait box of a query that takes long: it appears once the query has run for a moment, its
// "Άκυρο" stops the query, and it goes when the object does. The running query asks it often
// (HandSql's stopAsked); each ask lets the box paint and take the click.
class QueryWait : public QWidget
{
    Q_OBJECT
public:
    explicit QueryWait(QWidget *over);

    // Shows the box when the query has run long enough, lets events run now and then, and says
    // whether "Άκυρο" was pressed.
    [[nodiscard]] bool stopAsked();

    static constexpr int ShowAfterMs = 400;

private:
    QElapsedTimer m_running;
    qint64 m_lastEvents = 0;
    bool m_cancelled = false;
    QPushButton *m_cancel = nullptr;
};
