#pragma once

#include "data/History.h"
#include "data/Store.h"

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QVariantList>
#include <array>

class DateBox;
class DatePicker;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// The movement editor: records a new dated debit or credit of a card, or corrects one. The
// opener sets the public members, then calls exec(); the window loads at exec() and closes
// after a save, on its close label or its close box. A movement to edit that is gone is
// reported and no window shows.
class frmHistory : public QDialog
{
    Q_OBJECT
public:
    explicit frmHistory(QWidget *parent = nullptr);
    ~frmHistory() override;

    // True: edit the movement aa; false: a new movement for the card NowCode.
    bool EditDate = false;
    double aa = 0;
    // The movement to edit was not found; the window closes before it is worked in.
    bool UnloadNow = false;
    // Code of the card the movement belongs to; an edit takes it from the movement.
    qint64 NowCode = 0;

    // Runs the load, then shows the window modally unless UnloadNow.
    int exec() override;
    // The load alone (exec() runs it): caption, the movement's fields, the custom captions.
    void Load();

protected:
    void done(int result) override;
    void reject() override;

private:
    void build();
    void SaveMovement();
    // False (and the user told why) when a field is not filled right.
    [[nodiscard]] bool checkFields();
    // The movement as the fields hold it.
    [[nodiscard]] History::Record fromFields() const;
    // Writes the changed fields of the edited movement, letting the user settle fields
    // another user changed too.
    [[nodiscard]] Store::Result<qint64> writeEdit(const QVariantList &mine);
    [[nodiscard]] QString fieldCaption(const QString &column) const;
    void ClearMovement();
    void Command1_Click();
    void Command3_Click();
    void showPicture();
    void refuse(const QString &message, QWidget *focus);

    QByteArray m_picture; // the held picture bytes
    // The edited movement as stored when it was shown, and as its fields showed it: a save
    // writes only the fields changed since, over what another user changed meanwhile.
    QVariantList m_before;
    QVariantList m_shown;
    QVariantList m_asLoaded; // the fields as loaded, to tell typed work from them
    DateBox *m_txtDate = nullptr;
    DatePicker *m_dtPicker1 = nullptr;
    std::array<QLineEdit *, 7> m_text7{};
    std::array<QLabel *, 9> m_label1{};
    QLineEdit *m_txtXreosh = nullptr;
    QLineEdit *m_txtPistosi = nullptr;
    QPlainTextEdit *m_text1 = nullptr;
    QLabel *m_image1 = nullptr;
    QPushButton *m_command1 = nullptr;
    QPushButton *m_command3 = nullptr;
    std::array<QToolButton *, 3> m_lblClick{};
};
