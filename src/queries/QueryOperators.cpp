/*
 * Builds the operator labels of the query builder and the operators each kind allows. labels fills
 * the operator box and find reads a label back, and both go through ops, so a label is recognised
 * only under a kind that offers it.
 */
#include "queries/QueryOperators.h"

#include <utility>

namespace QueryOperators {

namespace {

QString padded(const char *word, const char *symbol)
{
    // leftJustified pads without truncating: "ΙΣΟ" gets 13 blanks before "=", giving a
    // 17-character label.
    return QString::fromUtf8(word).leftJustified(16, u' ') + QString::fromUtf8(symbol);
}

QList<Op> ops(const QString &kind)
{
    if (kind == Text)
        return {Op::Equal,   Op::Contains,     Op::Different, Op::Less, Op::LessEqual,
                Op::Greater, Op::GreaterEqual, Op::Begins,    Op::Ends};
    if (kind == Date || kind == Number)
        return {Op::Equal, Op::Different, Op::Less, Op::LessEqual, Op::Greater, Op::GreaterEqual};
    // Yes and No share the word "ΙΣΟ" and differ only by their symbols "=ΝΑΙ" and "=ΟΧΙ".
    if (kind == Boolean)
        return {Op::Yes, Op::No};
    return {};
}

} // namespace

QString label(Op op)
{
    switch (op) {
    case Op::Equal:
        return padded("ΙΣΟ", "=");
    case Op::Contains:
        return padded("ΠΕΡΙΕΧΕΙ", "%#%");
    case Op::Different:
        return padded("ΔΙΑΦΟΡΟ", "<>");
    case Op::Less:
        return padded("ΜΙΚΡΟΤΕΡΟ", "<");
    case Op::LessEqual:
        return padded("ΜΙΚΡΟΤΕΡΟ ΙΣΟ", "<=");
    case Op::Greater:
        return padded("ΜΕΓΑΛΥΤΕΡΟ", ">");
    case Op::GreaterEqual:
        return padded("ΜΕΓΑΛΥΤΕΡΟ ΙΣΟ", ">=");
    case Op::Begins:
        return padded("ΑΡΧΙΖΕΙ", "#%");
    case Op::Ends:
        return padded("ΤΕΛΕΙΩΝΕΙ", "%#");
    case Op::Yes:
        return padded("ΙΣΟ", "=ΝΑΙ");
    case Op::No:
        return padded("ΙΣΟ", "=ΟΧΙ");
    }
    return {};
}

QStringList labels(const QString &kind)
{
    QStringList out;
    for (Op op : ops(kind))
        out << label(op);
    return out;
}

// The whole label must match, so "=ΝΑΙ" is not found under Text. On false, *op is left untouched.
bool find(const QString &kind, const QString &text, Op *op)
{
    for (Op o : ops(kind))
        if (label(o) == text) {
            *op = o;
            return true;
        }
    return false;
}

} // namespace QueryOperators
