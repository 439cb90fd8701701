-- To-dos.
CREATE TABLE "ThinksToDo" (
    "aa"        INTEGER PRIMARY KEY AUTOINCREMENT,
    "Subject"   VARCHAR(255) COLLATE GREEK,
    "Priority"  VARCHAR(1) COLLATE GREEK,
    "notes"     TEXT COLLATE GREEK,
    "User"      VARCHAR(20) COLLATE GREEK,
    "Entoleas"  VARCHAR(20) COLLATE GREEK
);
