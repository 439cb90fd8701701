#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>

// Text comparison that ignores case and accents of Greek and Latin letters
// (ΠΑΠΑ = παπα = Παπά, ς = σ, ά = α, ϊ = ι, ΐ = ι, é = e). Header-only, so that code which
// links no database library (the settings store) can fold keys the same way.
namespace GreekText {

namespace detail {

// Folded form of one UTF-16 unit: the base letter in upper case; 0 for a combining mark,
// which folding drops (so a decomposed "α" + acute equals "ά").
inline char16_t foldUnit(char16_t u)
{
    if (QChar::isSurrogate(u))
        return u;
    QChar c(u);
    if (c.category() == QChar::Mark_NonSpacing)
        return 0;
    for (int pass = 0; pass < 2; ++pass) {
        while (c.decompositionTag() == QChar::Canonical) {
            const QString d = c.decomposition();
            if (d.isEmpty())
                break;
            c = d.at(0);
        }
        c = c.toUpper();
    }
    return c.unicode();
}

inline const std::array<char16_t, 0x10000> &table()
{
    static const auto t = [] {
        std::array<char16_t, 0x10000> a{};
        for (std::uint32_t u = 0; u < 0x10000; ++u)
            a[u] = foldUnit(static_cast<char16_t>(u));
        return a;
    }();
    return t;
}

} // namespace detail

// Folds one code point; 0 means "drop" (a combining mark).
[[nodiscard]] inline char32_t fold(char32_t c)
{
    return c < 0x10000 ? detail::table()[c] : c;
}

// The folded text: upper case, accents and diaeresis removed, final sigma as sigma.
[[nodiscard]] inline QString fold(QStringView s)
{
    const auto &t = detail::table();
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        const char16_t f = t[c.unicode()];
        if (f != 0)
            out.append(QChar(f));
    }
    return out;
}

// <0, 0, >0 as the database's GREEK collation orders the two texts.
[[nodiscard]] inline int compare(QStringView a, QStringView b)
{
    const auto &t = detail::table();
    qsizetype i = 0, j = 0;
    for (;;) {
        char16_t x = 0, y = 0;
        while (i < a.size() && (x = t[a[i].unicode()]) == 0)
            ++i;
        while (j < b.size() && (y = t[b[j].unicode()]) == 0)
            ++j;
        const bool endA = i >= a.size(), endB = j >= b.size();
        if (endA || endB)
            return endA && endB ? 0 : (endA ? -1 : 1);
        if (x != y)
            return x < y ? -1 : 1;
        ++i;
        ++j;
    }
}

[[nodiscard]] inline bool equal(QStringView a, QStringView b)
{
    return compare(a, b) == 0;
}

} // namespace GreekText
