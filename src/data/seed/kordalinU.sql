-- The rows the users file comes with.

-- Rights groups: 1 administrator, 2 ordinary user, 3 restricted user.
INSERT INTO "groups" ("code", "name") VALUES (1, 'Διαχειριστής');
INSERT INTO "groups" ("code", "name") VALUES (2, 'Χρήστης');
INSERT INTO "groups" ("code", "name") VALUES (3, 'Περιορισμένος χρήστης');

-- The fixed account "Admin" starts with an empty password; the build stores its hash.
INSERT INTO "admin" ("pass") VALUES ('');
