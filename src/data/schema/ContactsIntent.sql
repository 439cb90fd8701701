-- What a contacts folder export still has to do to the folder after its commit: a staged file to
-- move into place (Temp to Target), or a file to remove (Temp empty).
CREATE TABLE "ContactsIntent" (
    "Owner"   VARCHAR(64),
    "Temp"    TEXT,
    "Target"  TEXT
);
