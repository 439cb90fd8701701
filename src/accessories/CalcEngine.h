#pragma once

#include <QString>

// The pocket calculator's working, apart from its keys: the display text, the first operand,
// the pending operator, one memory and the two flags that steer typing. No precedence and no
// chain: an operator key only remembers the display's value, "=" combines.
class CalcEngine
{
public:
    enum class Function { Sign, Reciprocal, Percent, Root };
    enum class Memory { Clear, Add, Store, Recall };
    enum class Cancel { Backspace, Clear, ClearEntry };

    // The one calculator of the run: its values outlive the window.
    static CalcEngine &shared();

    // What the window shows when it opens: "0" and no memory mark; the values stay.
    void windowOpened();

    void digit(int n);
    void dot();
    // '/', '+', '-' or '*'.
    void operatorKey(QChar op);
    // False when the result left the range of numbers (the display then says "Error").
    bool equals();
    void function(Function f);
    void memoryKey(Memory m);
    void cancel(Cancel c);
    // A character typed on the keyboard, as the window's "=" key receives it.
    void typed(QChar ch);

    [[nodiscard]] const QString &display() const { return m_display; }
    [[nodiscard]] bool memoryShown() const { return m_memoryShown; }
    [[nodiscard]] double memory() const { return m_memory; }
    [[nodiscard]] double accumulator() const { return m_accumulator; }

    // The number that leads the text (sign, digits, one point, exponent); 0 when none.
    [[nodiscard]] static double valueOf(const QString &text);
    // A number as the display writes it: 15 significant digits, "." as the point, exponent
    // form from 1E+15 up and below 1E-04; "Error" for what is not a number.
    [[nodiscard]] static QString numberText(double value);

    static const QString ErrorText;

private:
    [[nodiscard]] double value() const { return valueOf(m_display); }

    QString m_display = QStringLiteral("0");
    double m_accumulator = 0;
    QChar m_operator;
    double m_memory = 0;
    bool m_memoryShown = false;
    bool m_newNumber = false;
    bool m_afterOperator = false;
};
