#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

// What the user may put into a one-line box, by typing, pasting or dropping alike. A text set
// by the program stays whole (a longer stored text, or one with a line break from an import,
// shows and saves as it is); what the user puts in:
// - may not make the text longer than the limit (or than it already is): a paste is cut to fit;
// - has its line breaks turned into one blank (none at the ends of what came in) and its tabs
//   into blanks, as a one-line box cannot show them;
// - in a box that takes only some characters (a number), keeps only those, and the box says
//   which characters of a paste it dropped (typed ones are refused before, silently).
class TypingLimit : public QValidator
{
    Q_OBJECT

public:
    // Puts the limit on the box (0: none); replaces a limit it had, and judges line breaks.
    static void apply(QLineEdit *box, int limit);
    // The box's typing limit; 0 when it has none.
    [[nodiscard]] static int of(const QLineEdit *box);
    // Only these characters may come in.
    static void acceptOnly(QLineEdit *box, const QString &allowed);

    State validate(QString &input, int &pos) const override;

    // The piece put in, made fit for a one-line box that takes allowed (empty: anything);
    // dropped gets the visible characters taken out.
    [[nodiscard]] static QString fitted(const QString &piece, const QString &allowed,
                                        QString *dropped);

private:
    TypingLimit(QLineEdit *box, int limit);
    static TypingLimit *on(QLineEdit *box);
    void sayDropped(const QString &dropped) const;

    QLineEdit *m_box;
    int m_limit;
    QString m_allowed;
    // The text as it stood before the edit being checked.
    QString m_last;
};
