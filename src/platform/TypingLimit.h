#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

// A one-line box's length limit that holds for typing and pasting only. QLineEdit's own
// maxLength also cuts what the program puts in, so a longer stored text (an import, another
// program) would be shown cut and saved cut. Here a text set by the program stays whole;
// typing cannot make the text longer than the limit (or than it already is), and a paste is
// cut to fit.
class TypingLimit : public QValidator
{
    Q_OBJECT

public:
    // Puts the limit on the box (0: none); replaces a limit it had.
    static void apply(QLineEdit *box, int limit);
    // The box's typing limit; 0 when it has none.
    [[nodiscard]] static int of(const QLineEdit *box);

    State validate(QString &input, int &pos) const override;

private:
    TypingLimit(QLineEdit *box, int limit);

    QLineEdit *m_box;
    int m_limit;
    // The text as it stood before the edit being checked.
    QString m_last;
};
