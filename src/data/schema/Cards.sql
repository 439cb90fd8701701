-- Contact cards. Users see this column order in the query builder and the import grid.
CREATE TABLE "Cards" (
    "code"                INTEGER PRIMARY KEY AUTOINCREMENT,
    "category"            INTEGER,
    "επωνυμο"             VARCHAR(30) COLLATE GREEK,
    "ονομα"               VARCHAR(20) COLLATE GREEK,
    "πατρονυμο"           VARCHAR(20) COLLATE GREEK,
    "ΑΝΔΡΑΣ"              BOOLEAN,
    "ΗΜ_ΓΕΝΗΣΗΣ"          DATE,
    "ΤΟΠΟΣ_ΓΕΝΗΣΗΣ"       VARCHAR(30) COLLATE GREEK,
    "ΗΜ_ΕΟΡΤΗΣ"           DATE,
    "KEIM_ΕΟΡΤΗΣ"         VARCHAR(60) COLLATE GREEK,
    "επαγγελμα"           VARCHAR(30) COLLATE GREEK,
    "εταιρια"             VARCHAR(30) COLLATE GREEK,
    "ΣΥΣΤΑΣΗ"             VARCHAR(50) COLLATE GREEK,
    "διευθυνση"           VARCHAR(30) COLLATE GREEK,
    "περιοχη"             VARCHAR(30) COLLATE GREEK,
    "ταχ_κωδ"             VARCHAR(10) COLLATE GREEK,
    "πολη"                VARCHAR(30) COLLATE GREEK,
    "ΔΙΕΥΘΥΝΣΗ_ΕΡΓΑΣΙΑΣ"  VARCHAR(30) COLLATE GREEK,
    "τηλεφωνο1"           VARCHAR(30) COLLATE GREEK,
    "τηλεφωνο2"           VARCHAR(30) COLLATE GREEK,
    "τηλεφωνο3"           VARCHAR(30) COLLATE GREEK,
    "τηλεφωνο4"           VARCHAR(30) COLLATE GREEK,
    "ΚΙΝΗΤΟ"              VARCHAR(30) COLLATE GREEK,
    "FAX"                 VARCHAR(30) COLLATE GREEK,
    "email"               VARCHAR(40) COLLATE GREEK,
    "URL"                 VARCHAR(40) COLLATE GREEK,
    "ΤΕΛΕΥΤΑΙΑ_ΚΙΝΗΣΗ"    DATE,
    "ΣΥΧΝΟΤΗΤΑ_ΚΙΝΗΣΗΣ"   INTEGER,
    "ΠΟΣΟ_ΚΙΝΗΣΗΣ"        DOUBLE,
    "total"               DOUBLE,
    "FieldChar1"          VARCHAR(50) COLLATE GREEK,
    "FieldChar2"          VARCHAR(50) COLLATE GREEK,
    "FieldChar3"          VARCHAR(50) COLLATE GREEK,
    "FieldChar4"          VARCHAR(50) COLLATE GREEK,
    "FieldChar5"          VARCHAR(50) COLLATE GREEK,
    "FieldChar6"          VARCHAR(50) COLLATE GREEK,
    "FieldChar7"          VARCHAR(50) COLLATE GREEK,
    "FieldChar8"          VARCHAR(50) COLLATE GREEK,
    "FieldChar9"          VARCHAR(50) COLLATE GREEK,
    "FieldChar10"         VARCHAR(50) COLLATE GREEK,
    "FieldNum1"           DOUBLE,
    "FieldNum2"           DOUBLE,
    "FieldNum3"           DOUBLE,
    "FieldNum4"           DOUBLE,
    "FieldNum5"           DOUBLE,
    "FieldNum6"           DOUBLE,
    "FieldDate1"          DATE,
    "FieldDate2"          DATE,
    "FieldDate3"          DATE,
    "FieldDate4"          DATE,
    "FieldYes1"           BOOLEAN,
    "FieldYes2"           BOOLEAN,
    "FieldYes3"           BOOLEAN,
    "FieldYes4"           BOOLEAN,
    "FieldYes5"           BOOLEAN,
    "FieldYes6"           BOOLEAN,
    "FieldYes7"           BOOLEAN,
    "FieldYes8"           BOOLEAN,
    "FieldCombo1"         VARCHAR(50) COLLATE GREEK,
    "FieldCombo2"         VARCHAR(50) COLLATE GREEK,
    "FieldCombo3"         VARCHAR(50) COLLATE GREEK,
    "FieldCombo4"         VARCHAR(50) COLLATE GREEK,
    "ΣΧΟΛΙΑ1"             VARCHAR(50) COLLATE GREEK,
    "σχολια"              TEXT COLLATE GREEK,
    "ΚΕΙΜΕΝΟ1"            TEXT COLLATE GREEK,
    "ΚΕΙΜΕΝΟ2"            TEXT COLLATE GREEK,
    "ΚΕΙΜΕΝΟ3"            TEXT COLLATE GREEK,
    "ΚΕΙΜΕΝΟ4"            TEXT COLLATE GREEK,
    "ΚΕΙΜΕΝΟ5"            TEXT COLLATE GREEK,
    "ΚΕΙΜΕΝΟ6"            TEXT COLLATE GREEK,
    "photo"               BLOB,
    "outlookEntryId"      VARCHAR(255) COLLATE GREEK,
    "codefull"            VARCHAR(50) COLLATE GREEK,
    "afm"                 VARCHAR(20) COLLATE GREEK,
    "doy"                 VARCHAR(50) COLLATE GREEK
);

-- Caller identification matches these exactly; the card window browses in surname order.
CREATE INDEX "Cards_τηλεφωνο1" ON "Cards" ("τηλεφωνο1");
CREATE INDEX "Cards_τηλεφωνο2" ON "Cards" ("τηλεφωνο2");
CREATE INDEX "Cards_τηλεφωνο3" ON "Cards" ("τηλεφωνο3");
CREATE INDEX "Cards_τηλεφωνο4" ON "Cards" ("τηλεφωνο4");
CREATE INDEX "Cards_ΚΙΝΗΤΟ" ON "Cards" ("ΚΙΝΗΤΟ");
CREATE INDEX "Cards_επωνυμο" ON "Cards" ("επωνυμο", "ονομα");
-- The search picker looks cards up by the beginning of these too.
CREATE INDEX "Cards_ονομα" ON "Cards" ("ονομα");
CREATE INDEX "Cards_εταιρια" ON "Cards" ("εταιρια");
-- The contacts list by a city or an area, in its first order (by first name).
CREATE INDEX "Cards_πολη" ON "Cards" ("πολη", "ονομα");
CREATE INDEX "Cards_περιοχη" ON "Cards" ("περιοχη", "ονομα");
CREATE INDEX "Cards_email" ON "Cards" ("email");
-- Birthdays and name days by month and day ('MM-DD' of the stored 'YYYY-MM-DD').
-- Each holds what the birthday and name-day list shows, so it never reads the cards.
CREATE INDEX "Cards_ΗΜ_ΓΕΝΗΣΗΣ_md" ON "Cards" (substr("ΗΜ_ΓΕΝΗΣΗΣ", 6, 5), "ΗΜ_ΓΕΝΗΣΗΣ",
    "επωνυμο", "ονομα", "τηλεφωνο1", "ΚΙΝΗΤΟ");
CREATE INDEX "Cards_ΗΜ_ΕΟΡΤΗΣ_md" ON "Cards" (substr("ΗΜ_ΕΟΡΤΗΣ", 6, 5), "ΗΜ_ΕΟΡΤΗΣ",
    "επωνυμο", "ονομα", "τηλεφωνο1", "ΚΙΝΗΤΟ");
-- The journal finds each movement's card names here, never reading the cards themselves.
CREATE INDEX "Cards_journal" ON "Cards" ("code", "επωνυμο", "ονομα", "category");
-- The search picker walks this in its order (surname, first name, e-mail, code) and finds
-- every searched and shown column in it, never reading the cards themselves.
CREATE INDEX "Cards_search" ON "Cards" ("επωνυμο", "ονομα", "email", "code", "εταιρια",
    "τηλεφωνο1", "τηλεφωνο2", "τηλεφωνο3", "τηλεφωνο4", "ΚΙΝΗΤΟ", "διευθυνση");
-- The search picker reads the cards whose other columns begin with a text of three letters or
-- more in surname order from these: the column's first three letters folded as upper() folds
-- them, then the sort keys and the column (once). Empty columns begin with nothing: left out.
CREATE INDEX "Cards_start_ονομα" ON "Cards" (substr(upper("ονομα"), 1, 3),
    "επωνυμο", "ονομα", "email", "code") WHERE "ονομα" <> '';
CREATE INDEX "Cards_start_εταιρια" ON "Cards" (substr(upper("εταιρια"), 1, 3),
    "επωνυμο", "ονομα", "email", "code", "εταιρια") WHERE "εταιρια" <> '';
CREATE INDEX "Cards_start_τηλεφωνο1" ON "Cards" (substr(upper("τηλεφωνο1"), 1, 3),
    "επωνυμο", "ονομα", "email", "code", "τηλεφωνο1") WHERE "τηλεφωνο1" <> '';
CREATE INDEX "Cards_start_τηλεφωνο2" ON "Cards" (substr(upper("τηλεφωνο2"), 1, 3),
    "επωνυμο", "ονομα", "email", "code", "τηλεφωνο2") WHERE "τηλεφωνο2" <> '';
CREATE INDEX "Cards_start_τηλεφωνο3" ON "Cards" (substr(upper("τηλεφωνο3"), 1, 3),
    "επωνυμο", "ονομα", "email", "code", "τηλεφωνο3") WHERE "τηλεφωνο3" <> '';
CREATE INDEX "Cards_start_τηλεφωνο4" ON "Cards" (substr(upper("τηλεφωνο4"), 1, 3),
    "επωνυμο", "ονομα", "email", "code", "τηλεφωνο4") WHERE "τηλεφωνο4" <> '';
CREATE INDEX "Cards_start_email" ON "Cards" (substr(upper("email"), 1, 3),
    "επωνυμο", "ονομα", "email", "code") WHERE "email" <> '';
CREATE INDEX "Cards_start_ΚΙΝΗΤΟ" ON "Cards" (substr(upper("ΚΙΝΗΤΟ"), 1, 3),
    "επωνυμο", "ονομα", "email", "code", "ΚΙΝΗΤΟ") WHERE "ΚΙΝΗΤΟ" <> '';
-- The list of cards falling due finds them by their due date: last movement plus frequency,
-- and finds there every column it shows.
CREATE INDEX "Cards_due" ON "Cards" (date("ΤΕΛΕΥΤΑΙΑ_ΚΙΝΗΣΗ",
    printf('%+d days', "ΣΥΧΝΟΤΗΤΑ_ΚΙΝΗΣΗΣ")), "ΤΕΛΕΥΤΑΙΑ_ΚΙΝΗΣΗ", "ΣΥΧΝΟΤΗΤΑ_ΚΙΝΗΣΗΣ",
    "ΠΟΣΟ_ΚΙΝΗΣΗΣ", "code", "επωνυμο", "ονομα", "εταιρια", "διευθυνση", "τηλεφωνο1");
-- The same of the cards with a visiting period alone: the start-up window's cards falling due.
CREATE INDEX "Cards_due_periodic" ON "Cards" (date("ΤΕΛΕΥΤΑΙΑ_ΚΙΝΗΣΗ",
    printf('%+d days', "ΣΥΧΝΟΤΗΤΑ_ΚΙΝΗΣΗΣ")), "ΤΕΛΕΥΤΑΙΑ_ΚΙΝΗΣΗ", "ΣΥΧΝΟΤΗΤΑ_ΚΙΝΗΣΗΣ",
    "ΠΟΣΟ_ΚΙΝΗΣΗΣ", "code", "επωνυμο", "ονομα", "εταιρια", "διευθυνση", "τηλεφωνο1")
    WHERE "ΣΥΧΝΟΤΗΤΑ_ΚΙΝΗΣΗΣ" <> 0;
