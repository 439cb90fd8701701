/*
 * Carries out the calculator's keys on one shared state: each key edits the display text and
 * flags, and value() reads the display back as a number through valueOf. operatorKey keeps the
 * display's value and the operator, and equals applies that operator to the kept value and the
 * display's, keeping the result too. So 2 + 3 = shows 5, and a second = gives 5 + 5 = 10.
 * m_newNumber makes the next digit or point start a fresh display, and m_afterOperator makes a
 * memory store straight after an operator clear the memory.
 */
#include "accessories/CalcEngine.h"

#include <QRegularExpression>
#include <cmath>

const QString CalcEngine::ErrorText = QStringLiteral("Error");

CalcEngine &CalcEngine::shared()
{
    // A function-local static: made on the first call and the same object for the rest of the run.
    static CalcEngine engine;
    return engine;
}

void CalcEngine::windowOpened()
{
    m_display = QStringLiteral("0");
    m_memoryShown = false;
}

double CalcEngine::valueOf(const QString &text)
{
    // Anchored at the start only, so "12.5abc" reads 12.5, while "Error" or an empty text has no
    // match and reads 0.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+)(?:[eE][+-]?\\d+)?"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return 0;
    bool ok = false;
    const double v = m.captured(0).toDouble(&ok);
    // ok is false for text such as "1e999", whose value overflows a double.
    if (ok)
        return v;
    // Beyond the range of numbers: an endless value, which the arithmetic reports.
    return m.captured(0).startsWith(QLatin1Char('-')) ? -HUGE_VAL : HUGE_VAL;
}

QString CalcEngine::numberText(double value)
{
    if (!std::isfinite(value))
        return ErrorText;
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 prints as "0.3".
    QString text = QString::number(value, 'G', 15);
    // Negating zero, as the Sign key does on "0", would otherwise show "-0".
    if (text == QStringLiteral("-0"))
        text = QStringLiteral("0");
    return text;
}

void CalcEngine::digit(int n)
{
    m_afterOperator = false;
    if (m_newNumber) {
        m_display.clear();
        m_newNumber = false;
    }
    const QString d = QString::number(n);
    // A bare leading zero is replaced rather than extended: "0" then 5 gives "5", but "0." then 5
    // gives "0.5".
    if (m_display.startsWith(QLatin1Char('0')) && !m_display.contains(QLatin1Char('.')))
        m_display = d;
    else
        m_display += d;
}

void CalcEngine::dot()
{
    // After an operator or "=", the point starts a new number as "0.".
    if (m_newNumber) {
        m_display = QStringLiteral("0.");
        m_newNumber = false;
    } else if (!m_display.contains(QLatin1Char('.'))) {
        m_display += QLatin1Char('.');
    }
}

void CalcEngine::operatorKey(QChar op)
{
    m_afterOperator = true;
    m_accumulator = value();
    m_operator = op;
    m_newNumber = true;
}

bool CalcEngine::equals()
{
    const double operand = value();
    double result = operand;
    bool divisionByZero = false;
    if (m_operator == QLatin1Char('+'))
        result = m_accumulator + operand;
    else if (m_operator == QLatin1Char('-'))
        result = m_accumulator - operand;
    else if (m_operator == QLatin1Char('*'))
        result = m_accumulator * operand;
    else if (m_operator == QLatin1Char('/')) {
        // Dividing by zero shows "Error" but returns true and keeps the accumulator as it was.
        divisionByZero = operand == 0;
        result = divisionByZero ? 0 : m_accumulator / operand;
    }
    m_newNumber = true;
    if (divisionByZero) {
        m_display = ErrorText;
        return true;
    }
    // An overflow such as 1E+308 * 10 gives infinity: "Error", false, and the accumulator
    // unchanged.
    if (!std::isfinite(result)) {
        m_display = ErrorText;
        return false;
    }
    m_display = numberText(result);
    m_accumulator = result;
    return true;
}

void CalcEngine::function(Function f)
{
    const double v = value();
    switch (f) {
    case Function::Sign:
        m_display = numberText(-v);
        break;
    case Function::Reciprocal:
        // The reciprocal of 0 leaves the display as it is.
        if (v != 0)
            m_display = numberText(1 / v);
        break;
    case Function::Percent:
        // Percent of the kept value: 200, then 15 %, shows 30.
        m_display = numberText(m_accumulator * v / 100);
        break;
    case Function::Root:
        m_display = v < 0 ? ErrorText : numberText(std::sqrt(v));
        break;
    }
}

void CalcEngine::memoryKey(Memory m)
{
    switch (m) {
    case Memory::Clear:
        m_memory = 0;
        m_memoryShown = false;
        break;
    case Memory::Add:
        // Nothing is added when the display is "0" or when the sum would overflow.
        if (m_display != QStringLiteral("0") && std::isfinite(m_memory + value())) {
            m_memory += value();
            m_memoryShown = true;
        }
        break;
    case Memory::Store:
        if (m_display == QStringLiteral("0"))
            break;
        // A store straight after an operator clears the memory instead of storing.
        if (m_afterOperator) {
            m_memoryShown = false;
            m_memory = 0;
        } else if (std::isfinite(value())) {
            m_memoryShown = true;
            m_memory = value();
        }
        break;
    case Memory::Recall:
        m_display = numberText(m_memory);
        break;
    }
}

void CalcEngine::cancel(Cancel c)
{
    switch (c) {
    case Cancel::Backspace:
        // After an operator or "=", backspace does nothing; a single character left becomes "0".
        if (m_newNumber)
            return;
        if (m_display.size() == 1)
            m_display = QStringLiteral("0");
        else if (!m_display.isEmpty())
            m_display.chop(1);
        break;
    case Cancel::Clear:
        m_accumulator = 0;
        m_display = QStringLiteral("0");
        break;
    case Cancel::ClearEntry:
        m_display = QStringLiteral("0");
        break;
    }
}

void CalcEngine::typed(QChar ch)
{
    static const QString operators = QStringLiteral("/+-*");
    // The checks run one after another, not as alternatives: an operator or point is applied
    // first, then a display with a bare leading zero is emptied, before a digit is added or
    // character 8 acts as backspace.
    if (operators.contains(ch))
        operatorKey(ch);
    if (ch == QLatin1Char('.'))
        dot();
    if (m_display.startsWith(QLatin1Char('0')) && !m_display.contains(QLatin1Char('.')))
        m_display.clear();
    if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
        digit(ch.unicode() - '0');
        return;
    }
    if (ch == QChar(8))
        cancel(Cancel::Backspace);
}
