-- Contact entries to delete at the next export of deleted cards.
CREATE TABLE "ToBeDeleted" (
    "EntryID"  VARCHAR(255) COLLATE GREEK
);
