#pragma once

#include "core/FillGuard.h"
#include "printing/RecordsModel.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <array>

class PeriodBoxes;
class QToolButton;
class QModelIndex;
class QTreeView;

// What the journal and the due list share: the period boxes, the three actions ("Εμφάνιση
// Λίστας", "Εκτύπωση Λίστας", "Έξοδος"), a list whose rows keep their card's code and whose
// column widths live in a settings section under each column's key, and a double-click
// that shows the row's card in the card window. The list is a view over rows the window keeps
// (texts are made only for the rows on screen), filled on a thread (ThreadedFill).
class PeriodListWindow : public QWidget
{
    Q_OBJECT
public:
    struct Column
    {
        QString caption;
        bool right = false;
        // The width's settings key; the caption when empty.
        QString key{};
        [[nodiscard]] QString widthKey() const { return key.isEmpty() ? caption : key; }
        // The widest value the column must show whole (FormKit::widestDate, widestAmount).
        QString widest{};
    };

    [[nodiscard]] PeriodBoxes *period() const { return m_period; }
    [[nodiscard]] QTreeView *view() const { return m_view; }
    [[nodiscard]] RecordsModel *model() const { return m_model; }

    // The card code a row keeps; 0 for the blank and totals rows.
    [[nodiscard]] static qint64 rowCode(const QModelIndex &index);

protected:
    // The window's name, caption, list settings section and columns, the list at 360, 1245
    // over the window's own rows: a cell's text and a row's card code on demand. The first fill
    // is queued, so the window paints before its rows arrive.
    PeriodListWindow(const QString &name, const QString &caption, const QString &widthsSection,
                     const QList<Column> &columns, RecordsModel::Text text,
                     RecordsModel::Code code);
    ~PeriodListWindow() override;

    // Fills under the guard: a refill asked for during a fill stops that one and follows it, a
    // close asked meanwhile closes the window once it has ended; the window is never closed
    // under a running fill.
    void fill();
    // The fill itself, through ThreadedFill under fillGuard().
    virtual void load() = 0;
    virtual void print() = 0;

    [[nodiscard]] FillGuard &fillGuard() { return m_fill; }

    void closeEvent(QCloseEvent *event) override;

private:
    void build(const QString &name, const QString &caption, QTreeView *view);
    void openCode(qint64 code);
    void saveWidths();

    QString m_widthsSection;
    QList<Column> m_columns;
    PeriodBoxes *m_period = nullptr;
    QTreeView *m_view = nullptr;
    RecordsModel *m_model = nullptr;
    std::array<QToolButton *, 3> m_lblClick{};
    FillGuard m_fill;
};
