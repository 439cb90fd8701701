#include "platform/TypingLimit.h"

#include <QLineEdit>

TypingLimit::TypingLimit(QLineEdit *box, int limit)
    : QValidator(box)
    , m_box(box)
    , m_limit(limit)
    , m_last(box->text())
{
    // textChanged comes after the check, so m_last is the text before each edit.
    connect(box, &QLineEdit::textChanged, this, [this](const QString &text) { m_last = text; });
}

void TypingLimit::apply(QLineEdit *box, int limit)
{
    if (auto *old = qobject_cast<const TypingLimit *>(box->validator()))
        delete old;
    box->setValidator(limit > 0 ? new TypingLimit(box, limit) : nullptr);
}

int TypingLimit::of(const QLineEdit *box)
{
    auto *limit = qobject_cast<const TypingLimit *>(box->validator());
    return limit ? limit->m_limit : 0;
}

QValidator::State TypingLimit::validate(QString &input, int &pos) const
{
    // setText() is checked with the box unmodified: the program's text is taken whole.
    if (!m_box->isModified() || input.size() <= m_limit || input.size() <= m_last.size())
        return Acceptable;
    // Grown past the limit: the characters just put in before the cursor that do not fit go.
    const qsizetype extra = input.size() - qMax<qsizetype>(m_limit, m_last.size());
    const qsizetype from = qMax<qsizetype>(0, pos - extra);
    input.remove(from, extra);
    pos = int(from);
    if (input == m_last)
        return Invalid;
    return Acceptable;
}
