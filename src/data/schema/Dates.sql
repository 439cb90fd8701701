-- Appointments.
CREATE TABLE "Dates" (
    "aa"        INTEGER PRIMARY KEY AUTOINCREMENT,
    "contact"   VARCHAR(50) COLLATE GREEK,
    "codecard"  INTEGER,
    "Subject"   VARCHAR(50) COLLATE GREEK,
    "Location"  VARCHAR(50) COLLATE GREEK,
    "Day"       DATE,
    "Start"     TIME,
    "End"       TIME,
    "Remind"    TIME,
    "notes"     TEXT COLLATE GREEK,
    "User"      VARCHAR(20) COLLATE GREEK,
    "Entoleas"  VARCHAR(20) COLLATE GREEK
);
CREATE INDEX "Dates_Day" ON "Dates" ("Day", "User");
CREATE INDEX "Dates_codecard" ON "Dates" ("codecard");
-- The period list reads every column it shows from this one, in its order, never reading the
-- appointments themselves.
CREATE INDEX "Dates_list" ON "Dates" ("Day", "Start", "End", "aa", "contact", "Subject",
    "Location", "User", "Entoleas");
