#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class QTreeWidget;

// The search picker "Έξυπνη Εύρεση": finds cards by the beginning of a name, company,
// telephone or e-mail and hands the picked card to the window that opened it. The opener sets
// MainMod::gFindFrom ("frmCards", "frmDate", "frmCalls", "frmCalls2") and calls Show().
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

    // What an opener tells the picker: its window, from which the picker is placed (and which
    // "frmCalls2" closes before the card opens), and what a pick does there.
    struct Opener
    {
        std::function<QWidget *()> window;
        std::function<void(const Pick &)> pick;
    };

    // Registers an opener under its gFindFrom name. "frmCards" and "frmCalls2" pick into the
    // card window unless a pick is registered for them.
    static void setOpener(const QString &findFrom, Opener opener);
    static void clearOpeners();

    // Prints an order ticket without a card ("Εκτύπωση", F8); given the search box's text.
    using TicketPrinter = std::function<void(const QString &searchText)>;
    static void setTicketPrinter(TicketPrinter printer);

    // Opens the picker for gFindFrom: modal for the card window and the appointment editor,
    // modeless for the call windows. With one open already, that one comes forward.
    static void Show();
    // The open picker, or nullptr.
    [[nodiscard]] static frmFind *instance();

    // Shows the card in the card window on its first tab, loading the window when needed;
    // with edit, the card is then opened for editing (as the user's rights allow).
    static void ShowInCardWindow(qint64 code, bool edit);

    // A free window that stays above parent (the main window when Show() opens it).
    explicit frmFind(QWidget *parent = nullptr);
    ~frmFind() override;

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
    QTreeWidget *m_list = nullptr;
    bool m_notFound = false;
    bool m_closing = false;
};
