// The loadable SQLite extension: the GREEK collation and the folding like/upper/lower for tools
// other than the program (sqlite3's .load, the ODBC driver's LoadExt=).
#include "data/GreekSql.h"

#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

extern "C" __attribute__((visibility("default"))) int
sqlite3_extension_init(sqlite3 *db, char **error, const sqlite3_api_routines *api)
{
    SQLITE_EXTENSION_INIT2(api);
    if (GreekSql::registerAll(db))
        return SQLITE_OK;
    if (error)
        *error = sqlite3_mprintf("kordalin_greek: %s", sqlite3_errmsg(db));
    return SQLITE_ERROR;
}
