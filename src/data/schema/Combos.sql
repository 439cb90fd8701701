-- Values offered by the card's list field 1.
CREATE TABLE "Combo1" (
    "Code"         INTEGER PRIMARY KEY AUTOINCREMENT,
    "Description"  VARCHAR(50) COLLATE GREEK
);

-- Values offered by the card's list field 2.
CREATE TABLE "Combo2" (
    "Code"         INTEGER PRIMARY KEY AUTOINCREMENT,
    "Description"  VARCHAR(50) COLLATE GREEK
);

-- Values offered by the card's list field 3.
CREATE TABLE "Combo3" (
    "Code"         INTEGER PRIMARY KEY AUTOINCREMENT,
    "Description"  VARCHAR(50) COLLATE GREEK
);

-- Values offered by the card's list field 4.
CREATE TABLE "Combo4" (
    "Code"         INTEGER PRIMARY KEY AUTOINCREMENT,
    "Description"  VARCHAR(50) COLLATE GREEK
);
