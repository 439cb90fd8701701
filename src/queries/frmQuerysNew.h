#pragma once

#include "queries/CardQuery.h"
#include "queries/QueryCatalogue.h"
#include "queries/QueryRow.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QToolButton;
class QTreeWidget;
class QValidator;

// The query builder: display fields ticked from the card fields, criterion rows of field,
// operator, value and connective, the SQL text, saved queries, and the run that opens the
// result list.
class frmQuerysNew : public QWidget
{
    Q_OBJECT
public:
    frmQuerysNew();

    // Loads the window when it is not open and puts it in front.
    static frmQuerysNew *bringForward();
    // The pop-up item "Διαγραφή": removes criterion row aa of the open builder.
    static void mnuDeleteQuery_Click();

    // The criterion row the pop-up menu was last opened on (1-based).
    int aa = 0;

    void FillCombo();
    void FillComboCombo(int n);
    void FillComboCategories();
    void DisableComp();
    void EnableComp();
    // Builds the statement from the ticks and rows; false when refused (said to the user).
    bool BuildSql();
    void FillComboText();
    void FillComboDate();
    void FillComboBoolean();
    void FillComboNumber();
    void FillList();

    // The criterion rows as listed.
    [[nodiscard]] QList<QueryRow> rows() const;

private:
    void addRow(int connective);
    void setUpFor(const QString &caption);
    void fillOperators(const QStringList &entries, const QString &kind);
    void refreshSelFields();
    void setSqlText(const QString &text);
    void untickAll();
    void appendRow(const QueryRow &row);
    void showRowMenu(const QPoint &pos);
    [[nodiscard]] QMenu *popupMenu();
    [[nodiscard]] QStringList tickedColumns() const;
    [[nodiscard]] QStringList tickedCaptions() const;
    void action(int index);
    void run();
    void saveQuery();
    void loadQuery(int index);
    void deleteQuery();

    QTreeWidget *m_fields = nullptr;       // ListView1
    QPlainTextEdit *m_selFields = nullptr; // txtSelFields
    QComboBox *m_cmbFields = nullptr;
    QComboBox *m_operators = nullptr;  // Combo1
    QLineEdit *m_what = nullptr;       // txtWhat
    QComboBox *m_connective = nullptr; // Combo2
    QTreeWidget *m_rows = nullptr;     // ListView2
    QComboBox *m_saved = nullptr;      // Combo3
    QPlainTextEdit *m_sql = nullptr;   // txtSql
    QMenu *m_ownMenu = nullptr;
    QValidator *m_digits = nullptr;
    QValidator *m_number = nullptr;
    QueryCatalogue::Catalogue m_catalogue;
    QString m_fieldKind;
    bool m_sqlEdited = false;
    bool m_writingSql = false;
    CardQuery m_built;
    // The text the last build wrote into the SQL box, for m_built.
    QString m_builtText;
};
