#pragma once

#include <QWidget>

class QPushButton;

// The wait box of a query that takes long: it appears once the query has run for a moment (on a
// timer, so a window that waits in its event loop needs nothing more), its "Άκυρο" stops the
// query (cancelled), and it goes when the object does.
class QueryWait : public QWidget
{
    Q_OBJECT
public:
    explicit QueryWait(QWidget *over);

    static constexpr int ShowAfterMs = 400;

signals:
    void cancelled();

private:
    QPushButton *m_cancel = nullptr;
};
