#include "data/GreekSql.h"

#include "data/GreekText.h"

#include <QByteArray>
#include <QString>

// Built twice: into the program, and into the loadable extension, where every SQLite call
// goes through the table of routines the loading program hands over.
#ifdef KORDALIN_SQLITE_EXTENSION
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

namespace {

// ---- UTF-8 walking with folding, for the collation and LIKE ---------------------------------

// Next code point of [p, end), advancing p; malformed bytes read as U+FFFD.
char32_t nextCodePoint(const unsigned char *&p, const unsigned char *end)
{
    const unsigned char b = *p++;
    if (b < 0x80)
        return b;
    int extra = 0;
    char32_t c = 0;
    if ((b & 0xE0) == 0xC0) {
        extra = 1;
        c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
        c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3;
        c = b & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int i = 0; i < extra; ++i) {
        if (p == end || (*p & 0xC0) != 0x80)
            return 0xFFFD;
        c = (c << 6) | (*p++ & 0x3F);
    }
    return c;
}

// Next folded code point, skipping what folding drops; 0 at the end.
char32_t nextFolded(const unsigned char *&p, const unsigned char *end)
{
    while (p < end) {
        const char32_t f = GreekText::fold(nextCodePoint(p, end));
        if (f != 0)
            return f;
    }
    return 0;
}

bool continues(const unsigned char *p, int at, int len)
{
    return at < len && (p[at] & 0xC0) == 0x80;
}

int greekCollation(void *, int lenA, const void *a, int lenB, const void *b)
{
    auto pa = static_cast<const unsigned char *>(a);
    auto pb = static_cast<const unsigned char *>(b);
    const unsigned char *endA = pa + lenA, *endB = pb + lenB;
    // An index's neighbours and a range's rows share their first bytes, often all of them: the
    // same bytes fold alike, so the walk starts where they part, at the start of a character in
    // both (a character cut there could read on into bytes that differ).
    const int shorter = std::min(lenA, lenB);
    int same = 0;
    while (same < shorter && pa[same] == pb[same])
        ++same;
    if (same == lenA && same == lenB)
        return 0;
    while (same > 0 && (continues(pa, same, lenA) || continues(pb, same, lenB)))
        --same;
    pa += same;
    pb += same;
    for (;;) {
        const char32_t x = nextFolded(pa, endA);
        const char32_t y = nextFolded(pb, endB);
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
}

// ---- LIKE ------------------------------------------------------------------------------------

// A LIKE pattern folded once for the rows of a statement: its items' kinds and, for a literal, the
// folded character.
struct Pattern
{
    enum Kind : unsigned char { Literal, AnyOne, AnyRun };

    std::string text;
    char32_t escape = 0;
    // False for a pattern that ends in a lone escape character (matches nothing).
    bool valid = true;
    std::u32string lits;
    std::basic_string<unsigned char> kinds;
};

void compilePattern(Pattern &pattern)
{
    const auto *p = reinterpret_cast<const unsigned char *>(pattern.text.data());
    const unsigned char *end = p + pattern.text.size();
    while (p < end) {
        char32_t raw = nextCodePoint(p, end);
        if (pattern.escape != 0 && raw == pattern.escape) {
            if (p >= end) {
                pattern.valid = false;
                return;
            }
            raw = nextCodePoint(p, end);
        } else if (raw == U'%') {
            if (pattern.kinds.empty() || pattern.kinds.back() != Pattern::AnyRun) {
                pattern.kinds.push_back(Pattern::AnyRun);
                pattern.lits.push_back(0);
            }
            continue;
        } else if (raw == U'_') {
            pattern.kinds.push_back(Pattern::AnyOne);
            pattern.lits.push_back(0);
            continue;
        }
        const char32_t f = GreekText::fold(raw);
        if (f != 0) {
            pattern.kinds.push_back(Pattern::Literal);
            pattern.lits.push_back(f);
        }
    }
}

// The text's folded characters walked in place: a place is where the walk resumes.
bool likeMatch(const Pattern &pattern, const unsigned char *text, int textLen)
{
    if (!pattern.valid)
        return false;
    const unsigned char *const end = text + textLen;
    const auto &kinds = pattern.kinds;
    const auto &lits = pattern.lits;
    // Wildcard matching with backtracking to the last run wildcard.
    size_t i = 0;
    const unsigned char *at = text;
    const unsigned char *mark = nullptr;
    size_t star = std::u32string::npos;
    const size_t m = kinds.size();
    for (;;) {
        const unsigned char *after = at;
        const char32_t c = nextFolded(after, end);
        if (c == 0)
            break;
        if (i < m &&
            (kinds[i] == Pattern::AnyOne || (kinds[i] == Pattern::Literal && lits[i] == c))) {
            ++i;
            at = after;
        } else if (i < m && kinds[i] == Pattern::AnyRun) {
            star = i++;
            mark = at;
        } else if (star != std::u32string::npos) {
            i = star + 1;
            nextFolded(mark, end);
            at = mark;
        } else {
            return false;
        }
    }
    while (i < m && kinds[i] == Pattern::AnyRun)
        ++i;
    return i == m;
}

void likeFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    for (int k = 0; k < argc; ++k) {
        if (sqlite3_value_type(argv[k]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    char32_t escape = 0;
    if (argc == 3) {
        auto e = sqlite3_value_text(argv[2]);
        const int n = sqlite3_value_bytes(argv[2]);
        const unsigned char *p = e, *end = e + n;
        if (n > 0)
            escape = nextCodePoint(p, end);
        if (n == 0 || p != end) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
    }
    // like(pattern, text): "text LIKE pattern" calls like(pattern, text). The pattern is folded
    // once for the statement's rows (the engine keeps it while the argument stays the same; it
    // is checked against the argument all the same).
    const auto *patternText = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const std::string_view patternBytes(patternText, size_t(sqlite3_value_bytes(argv[0])));
    const unsigned char *text = sqlite3_value_text(argv[1]);
    const int textLen = sqlite3_value_bytes(argv[1]);
    const auto *kept = static_cast<const Pattern *>(sqlite3_get_auxdata(ctx, 0));
    if (kept && kept->text == patternBytes && kept->escape == escape) {
        sqlite3_result_int(ctx, likeMatch(*kept, text, textLen) ? 1 : 0);
        return;
    }
    auto made = std::make_unique<Pattern>();
    made->text = patternBytes;
    made->escape = escape;
    compilePattern(*made);
    sqlite3_result_int(ctx, likeMatch(*made, text, textLen) ? 1 : 0);
    sqlite3_set_auxdata(ctx, 0, made.release(), [](void *p) { delete static_cast<Pattern *>(p); });
}

void caseFunction(sqlite3_context *ctx, sqlite3_value **argv, bool lower)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    auto text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int n = sqlite3_value_bytes(argv[0]);
    QString folded = GreekText::fold(QString::fromUtf8(text, n));
    if (lower)
        folded = folded.toLower();
    const QByteArray out = folded.toUtf8();
    sqlite3_result_text(ctx, out.constData(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

void upperFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    caseFunction(ctx, argv, false);
}

void lowerFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    caseFunction(ctx, argv, true);
}

} // namespace

bool GreekSql::registerAll(sqlite3 *h)
{
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    return sqlite3_create_collation_v2(h, "GREEK", SQLITE_UTF8, nullptr, greekCollation, nullptr) ==
               SQLITE_OK &&
           sqlite3_create_function_v2(h, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr,
                                      nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(h, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr,
                                      nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(h, "upper", 1, flags, nullptr, upperFunction, nullptr,
                                      nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(h, "lower", 1, flags, nullptr, lowerFunction, nullptr,
                                      nullptr, nullptr) == SQLITE_OK;
}
