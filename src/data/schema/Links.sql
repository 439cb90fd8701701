-- File links of a card; the link is a full path, which may be longer than a short text.
CREATE TABLE "Links" (
    "aa"         INTEGER PRIMARY KEY AUTOINCREMENT,
    "codecards"  INTEGER,
    "ΠΕΡΙΓΡΑΦΗ"  VARCHAR(255) COLLATE GREEK,
    "ΣΥΝΔΕΣΗ"    TEXT COLLATE GREEK
);
CREATE INDEX "Links_codecards" ON "Links" ("codecards");
