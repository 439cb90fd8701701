-- Drug list (reference table, ships empty).
CREATE TABLE "farmaka" (
    "name"     VARCHAR(255) COLLATE GREEK,
    "company"  VARCHAR(255) COLLATE GREEK,
    "use"      VARCHAR(255) COLLATE GREEK,
    "ousia"    VARCHAR(255) COLLATE GREEK
);
