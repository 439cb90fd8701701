-- One row: the number the next order ticket carries.
CREATE TABLE "options" (
    "aa"  INTEGER
);
