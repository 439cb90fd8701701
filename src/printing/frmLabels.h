#pragma once

#include "printing/ContactsStore.h"
#include "printing/LabelLayout.h"
#include "printing/LabelsStore.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Address labels on sheets of labels: the sheet's layout with a drawn preview, and the labels
// of the contacts list's cards printed in postcode order, one print job, a page a sheet. Opened
// from the settings menu it only keeps the layout.
class frmLabels : public QWidget
{
    Q_OBJECT
public:
    enum class Mode { Setup, ContactsList, Query };

    frmLabels();

    // Loads the window when it is not open, puts it in front, and takes the mode afresh.
    static frmLabels *bringForward(Mode mode);
    // The same for the labels of the contacts list's cards: the list's filter.
    static frmLabels *bringForwardForList(const ContactsStore::Filter &filter);
    // The same for the labels of a query's cards: the query's condition and its values.
    static frmLabels *bringForwardForQuery(const LabelsStore::Condition &condition);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void takeOver(Mode mode, const ContactsStore::Filter &filter);
    void loadLayout();
    void saveLayout();
    [[nodiscard]] LabelLayout::Layout layout() const;
    // The first check the boxes fail, said to the user with the box focused; false then.
    bool checked();
    void refuse(const LabelLayout::Failure &failure);
    void Command1_Click();
    void Command2_Click();
    void cmdPrint_Click();
    // Prints the labels of the cards read (taking them), then closes.
    void printCards(Store::Result<QList<LabelsStore::LabelCard>> &cards);
    void DrawLabelPreview();

    QLineEdit *m_boxes[8] = {};
    QLineEdit *m_fontName = nullptr;
    QLineEdit *m_fontSize = nullptr;
    QCheckBox *m_check[5] = {}; // 1 to 4; 0 unused
    QLabel *m_picture = nullptr;
    QPushButton *m_cmdPrint = nullptr;
    Mode m_mode = Mode::Setup;
    ContactsStore::Filter m_handOver;
    LabelsStore::Condition m_query;
};
