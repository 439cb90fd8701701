#include "platform/TypingLimit.h"

#include "platform/UiServices.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>

TypingLimit::TypingLimit(QLineEdit *box, int limit)
    : QValidator(box)
    , m_box(box)
    , m_limit(limit)
    , m_last(box->text())
{
    // textChanged comes after the check, so m_last is the text before each edit.
    connect(box, &QLineEdit::textChanged, this, [this](const QString &text) { m_last = text; });
}

TypingLimit *TypingLimit::on(QLineEdit *box)
{
    if (auto *own = qobject_cast<const TypingLimit *>(box->validator()))
        return const_cast<TypingLimit *>(own);
    auto *made = new TypingLimit(box, 0);
    box->setValidator(made);
    return made;
}

void TypingLimit::apply(QLineEdit *box, int limit)
{
    on(box)->m_limit = qMax(0, limit);
}

int TypingLimit::of(const QLineEdit *box)
{
    auto *limit = qobject_cast<const TypingLimit *>(box->validator());
    return limit ? limit->m_limit : 0;
}

void TypingLimit::acceptOnly(QLineEdit *box, const QString &allowed)
{
    on(box)->m_allowed = allowed;
}

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar(0x2028) ||
           c == QChar(0x2029) || c == QChar(0x85);
}

} // namespace

QString TypingLimit::fitted(const QString &piece, const QString &allowed, QString *dropped)
{
    QString out;
    out.reserve(piece.size());
    bool breakPending = false;
    for (const QChar c : piece) {
        if (isLineBreak(c)) {
            breakPending = !out.isEmpty();
            continue;
        }
        if (breakPending) {
            breakPending = false;
            if (allowed.isEmpty() || allowed.contains(u' '))
                out += u' ';
        }
        const QChar shown = c == u'\t' ? QChar(u' ') : c;
        if (!allowed.isEmpty() && !allowed.contains(shown)) {
            if (dropped && !shown.isSpace())
                *dropped += shown;
            continue;
        }
        out += shown;
    }
    return out;
}

void TypingLimit::sayDropped(const QString &dropped) const
{
    // Said once the box has its text, never in the middle of the edit.
    QTimer::singleShot(0, m_box, [box = QPointer<QLineEdit>(m_box), allowed = m_allowed, dropped] {
        if (!box)
            return;
        ui().notice(QStringLiteral("Το πεδίο δέχεται μόνο τους χαρακτήρες «%1».\n"
                                   "Από το κείμενο που επικολλήσατε αφαιρέθηκαν οι «%2».")
                        .arg(allowed, dropped),
                    MsgIcon::Exclamation, QStringLiteral("Επικόλληση"));
    });
}

QValidator::State TypingLimit::validate(QString &input, int &pos) const
{
    // setText() is checked with the box unmodified: the program's text is taken whole.
    if (!m_box->isModified())
        return Acceptable;

    // The piece just put in ends at the cursor; the text before it and after it is as it was.
    qsizetype after = 0;
    const qsizetype tail = qMin(input.size() - pos, m_last.size());
    while (after < tail &&
           input.at(input.size() - 1 - after) == m_last.at(m_last.size() - 1 - after))
        ++after;
    qsizetype before = 0;
    const qsizetype head = qMin(input.size(), m_last.size()) - after;
    while (before < head && input.at(before) == m_last.at(before))
        ++before;
    const QString piece = input.mid(before, input.size() - before - after);
    QString dropped;
    const QString fit = fitted(piece, m_allowed, &dropped);
    bool cut = fit != piece;
    if (cut) {
        input = input.left(before) + fit + input.right(after);
        pos = int(before + fit.size());
    }
    if (!dropped.isEmpty())
        sayDropped(dropped);
    // Nothing of it fits: the box stays as it was, as a refused key leaves it.
    if (!piece.isEmpty() && fit.isEmpty())
        return Invalid;

    if (m_limit > 0 && input.size() > m_limit && input.size() > m_last.size()) {
        // Grown past the limit: the characters just put in before the cursor that do not fit go.
        const qsizetype extra = input.size() - qMax<qsizetype>(m_limit, m_last.size());
        const qsizetype from = qMax<qsizetype>(0, pos - extra);
        input.remove(from, extra);
        pos = int(from);
        cut = true;
    }
    // Nothing of what came in is left: the box stays as it was.
    return cut && input == m_last ? Invalid : Acceptable;
}
