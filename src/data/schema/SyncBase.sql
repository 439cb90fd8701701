-- Each linked card's values as the card and its contact last agreed on them, so that a sync
-- tells which side changed a field since.
CREATE TABLE "SyncBase" (
    "code"    INTEGER PRIMARY KEY,
    "link"    VARCHAR(255),
    "synced"  TEXT
);
