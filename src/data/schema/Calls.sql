-- Call log.
CREATE TABLE "Calls" (
    "aa"          INTEGER PRIMARY KEY AUTOINCREMENT,
    "ΗΜΕΡΟΜΗΝΙΑ"  DATE,
    "ΩΡΑ"         TIME,
    "ΟΝΟΜΑ"       VARCHAR(60) COLLATE GREEK,
    "ΤΗΛΕΦΩΝΟ"    VARCHAR(30) COLLATE GREEK,
    "CODECARD"    INTEGER
);
CREATE INDEX "Calls_ΗΜΕΡΟΜΗΝΙΑ" ON "Calls" ("ΗΜΕΡΟΜΗΝΙΑ");
