#pragma once

#include <QByteArray>
#include <QString>

namespace MainMod {

// A ticket line as the DOS Greek printer (code page 737) reads it: every Greek letter,
// accented capitals included, takes its code there; ΐ and ΰ, which the page lacks, print as
// ϊ and ϋ; any other character the page lacks prints as "?".
[[nodiscard]] QByteArray ToDosGreek(const QString &text);

} // namespace MainMod
