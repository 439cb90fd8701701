-- Saved queries.
CREATE TABLE "QueryHead" (
    "aaQuery"    INTEGER PRIMARY KEY AUTOINCREMENT,
    "perigrafh"  VARCHAR(255) COLLATE GREEK
);

-- Display fields of a saved query, by caption.
CREATE TABLE "QueryFields" (
    "codeQuery"      INTEGER,
    "selectedfield"  VARCHAR(255) COLLATE GREEK
);

-- Criterion rows of a saved query; the key keeps them in the order written.
CREATE TABLE "QueryWhere" (
    "aa"           INTEGER PRIMARY KEY AUTOINCREMENT,
    "codeQuery"    INTEGER,
    "queryWhere1"  VARCHAR(255) COLLATE GREEK,
    "queryWhere2"  VARCHAR(255) COLLATE GREEK,
    "queryWhere3"  VARCHAR(255) COLLATE GREEK,
    "queryWhere4"  VARCHAR(255) COLLATE GREEK,
    "queryWhere5"  VARCHAR(255) COLLATE GREEK,
    "queryWhere6"  VARCHAR(255) COLLATE GREEK
);
CREATE INDEX "QueryFields_codeQuery" ON "QueryFields" ("codeQuery");
CREATE INDEX "QueryWhere_codeQuery" ON "QueryWhere" ("codeQuery", "aa");
