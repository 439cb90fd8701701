-- Account movements of the cards.
CREATE TABLE "History" (
    "aa"          INTEGER PRIMARY KEY AUTOINCREMENT,
    "ΑΙΤΙΟΛΟΓΙΑ"  VARCHAR(60) COLLATE GREEK,
    "s1"          VARCHAR(50) COLLATE GREEK,
    "s2"          VARCHAR(50) COLLATE GREEK,
    "n1"          DOUBLE,
    "n2"          DOUBLE,
    "n3"          DOUBLE,
    "n4"          DOUBLE,
    "notes"       TEXT COLLATE GREEK,
    "ΗΜΕΡΟΜΗΝΙΑ"  DATE,
    "codecards"   INTEGER,
    "ΧΡΕΩΣΗ"      DOUBLE,
    "ΠΙΣΤΩΣΗ"     DOUBLE,
    "Photo"       BLOB
);
CREATE INDEX "History_codecards" ON "History" ("codecards", "ΗΜΕΡΟΜΗΝΙΑ");
-- The journal reads a period of every card's movements.
CREATE INDEX "History_ΗΜΕΡΟΜΗΝΙΑ" ON "History" ("ΗΜΕΡΟΜΗΝΙΑ");
-- ... and finds every column it shows in this one, never reading the movements themselves.
CREATE INDEX "History_journal" ON "History" ("ΗΜΕΡΟΜΗΝΙΑ", "codecards", "ΧΡΕΩΣΗ", "ΠΙΣΤΩΣΗ",
    "ΑΙΤΙΟΛΟΓΙΑ");
