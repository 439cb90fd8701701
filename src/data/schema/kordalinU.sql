-- The users file (kordalinU.mdb): users, rights groups and the fixed account's password.
-- Passwords are stored as Argon2id hashes, never in the clear.
-- Password hashes compare exactly, so their columns keep the plain collation.

-- Users who may log in.
CREATE TABLE "users" (
    "aa"        INTEGER PRIMARY KEY AUTOINCREMENT,
    "UserName"  VARCHAR(20) COLLATE GREEK,
    "Password"  VARCHAR(128),
    "Group"     INTEGER
);

-- Rights groups (reference rows).
CREATE TABLE "groups" (
    "code"  INTEGER PRIMARY KEY,
    "name"  VARCHAR(50) COLLATE GREEK
);

-- One row: the password hash of the fixed account "Admin".
CREATE TABLE "admin" (
    "pass"  VARCHAR(128)
);
