-- Card categories; the reset statement fills a row by position.
CREATE TABLE "CardKategory" (
    "Code"         INTEGER PRIMARY KEY AUTOINCREMENT,
    "Description"  VARCHAR(50) COLLATE GREEK,
    "payable"      BOOLEAN
);
