#pragma once

#include "platform/SmtpMail.h"

#include <QGroupBox>
#include <QList>
#include <QPointer>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextDocument;
class QTextEdit;

// The mail-merge panel of the query result list: one body for both modes, loaded from a file or
// typed; in letter mode it prints a letter a card, in e-mail mode it sends a message a card
// that has an address, with a subject and an optional attachment. The host gives the cards as
// a function that returns the codes of its list in the list's order at the moment of a run.
class MergePanel : public QGroupBox
{
    Q_OBJECT

public:
    enum class Mode { Letters, Mail };
    // Hands its argument the cards the runs are for, at once or once they have been read.
    using CardCodes = std::function<void(std::function<void(QList<qint64>)>)>;

    explicit MergePanel(CardCodes codes, QWidget *parent = nullptr);
    // For cards known at once.
    explicit MergePanel(const std::function<QList<qint64>()> &codes, QWidget *parent = nullptr);

    // Lies over this widget from now on, following its place and size.
    void cover(QWidget *widget);

    // Shows the panel in that mode, in front of its siblings; the boxes keep their contents.
    void showMode(Mode mode);
    [[nodiscard]] Mode mode() const { return m_mode; }

    // The buttons' commands.
    void loadBody();         // "Από Αρχείο"
    void chooseAttachment(); // "Αναζήτηση"
    void printLetters();     // "Εκτύπωση"
    void sendMails();        // "Αποστολή"
    void editMailSettings(); // "Ρυθμίσεις"

    // The body as both runs use it: the text without its formatting.
    [[nodiscard]] QString body() const;
    // The file the body was last loaded from, or empty.
    [[nodiscard]] QString bodyFile() const { return m_bodyFile; }

signals:
    // A body was loaded from this file; the host shows it in its caption.
    void bodyFileOpened(const QString &path);
    // A run ended and the panel hid itself.
    void runFinished();

protected:
    // The body box and the buttons follow the panel's size, so the host can lay it over its list.
    void resizeEvent(QResizeEvent *event) override;
    // While shown, the covered widget is out of the Tab order: keys never go under the panel.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Hands `then` the cards the runs are for.
    void withCodes(const std::function<void(QList<qint64>)> &then);
    // The runs once the cards are known.
    void printLettersTo(const QList<qint64> &codes, const QString &text);
    void sendMailsTo(const QList<qint64> &codes, const QString &text, const QString &subject,
                     SmtpMail::Account account);
    // A letter's body read from a file becomes the box's text, its pictures left out.
    void takeBody(QTextDocument &read);
    void finish();

    CardCodes m_codes;
    QPointer<QWidget> m_covered;
    Qt::FocusPolicy m_coveredFocus = Qt::StrongFocus;
    Mode m_mode = Mode::Letters;
    QString m_bodyFile;
    QLabel *m_lblSubject = nullptr;
    QLineEdit *m_subject = nullptr;
    QLabel *m_lblAttach = nullptr;
    QLineEdit *m_attach = nullptr;
    QPushButton *m_findAttach = nullptr;
    QTextEdit *m_body = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_send = nullptr;
    QPushButton *m_settings = nullptr;
    QPushButton *m_open = nullptr;
};
