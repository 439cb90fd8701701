#pragma once

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <functional>

class QLineEdit;
class QPushButton;
class FoundCardsModel;
class QTreeView;

// The search picker "Έξυπνη Εύρεση": finds cards by the beginning of a name, company,
// telephone or e-mail and hands the picked card to the window that opened it: the opener
// calls Show() with what a pick does there (example: frmAddress::CardFind).
class frmFind : public QDialog
{
    Q_OBJECT
public:
    // The card the user picked.
    struct Pick
    {
        qint64 code = 0;
        QString surname;
        QString firstName;
    };

    // The window that opens the picker, and what a pick does there.
    struct Opener
    {
        // The picker opens at offset (twips) from this window's corner; none: where the
        // desktop puts it.
        QPointer<QWidget> window = nullptr;
        QPoint offset = {};
        // The opener waits while the picker is open (the card window, the appointment editor).
        bool modal = false;
        // Runs once the picker has closed, so the window served is on top and free to open its
        // own.
        std::function<void(const Pick &)> picked = {};
    };

    // Opens the picker for that opener. With one open already, that one comes forward and
    // serves the new opener.
    static void Show(Opener opener);
    // The open picker, or nullptr.
    [[nodiscard]] static frmFind *instance();

    // A free window that stays above parent (the main window when Show() opens it).
    explicit frmFind(Opener opener, QWidget *parent = nullptr);
    // A picker that serves no window (its pick does nothing).
    frmFind();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void FindCards();
    void pickCurrent();
    void cmdPrintPizza_Click();
    void place();

    QLineEdit *m_text = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_exit = nullptr;
    QTreeView *m_list = nullptr;
    FoundCardsModel *m_found = nullptr;
    Opener m_opener;
    bool m_notFound = false;
    bool m_closing = false;
};
