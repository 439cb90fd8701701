#pragma once

struct sqlite3;

// The collation and functions every connection to the data files needs: GREEK (case and
// accents folded, see GreekText.h), like/upper/lower folding the same way. The program
// registers them on each connection it opens; the loadable extension kordalin_greek gives them
// to other tools (the sqlite3 shell, the ODBC driver), so that they read and write the indexes
// as the program does.
namespace GreekSql {

[[nodiscard]] bool registerAll(sqlite3 *h);

} // namespace GreekSql
