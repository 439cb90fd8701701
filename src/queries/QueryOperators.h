#pragma once

#include <QString>
#include <QStringList>

// The operator labels of the query builder: the operator's word padded with blanks to 16
// characters, then its symbol. Rows and saved queries carry the label itself.
namespace QueryOperators {

inline const QString Text = QStringLiteral("Text");
inline const QString Date = QStringLiteral("Date");
inline const QString Number = QStringLiteral("Number");
inline const QString Boolean = QStringLiteral("Boolean");
inline const QString Combos = QStringLiteral("Combos");
inline const QString Categories = QStringLiteral("ΚΑΤΗΓΟΡΙΕΣ");
inline const QString CategoryCaption = QStringLiteral("ΚΑΤΗΓΟΡΙΑ");

inline const QString And = QStringLiteral("ΚΑΙ");
inline const QString Or = QStringLiteral("Ή");
inline const QString End = QStringLiteral("ΤΕΛΟΣ");

enum class Op {
    Equal,
    Contains,
    Different,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Begins,
    Ends,
    Yes,
    No
};

[[nodiscard]] QString label(Op op);
// The labels the operator box offers for a kind, in their order; none for other kinds.
[[nodiscard]] QStringList labels(const QString &kind);
// The operator of a label the kind offers; false when the label is not one of them.
[[nodiscard]] bool find(const QString &kind, const QString &label, Op *op);

} // namespace QueryOperators
