-- Fixed-date Greek Orthodox name days with their usual name forms.
-- Dates carry a leap year (2000) so that 29 February can be stored; only day and month count.
-- Feasts that move with Easter are left out on purpose.

INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Βασίλειος', '2000-01-01'),
  ('Βασίλης', '2000-01-01'),
  ('Βασιλική', '2000-01-01'),
  ('Βάσω', '2000-01-01');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Σεραφείμ', '2000-01-02'),
  ('Σίλβεστρος', '2000-01-02');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Συγκλητική', '2000-01-05');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Φώτης', '2000-01-06'),
  ('Φωτεινή', '2000-01-06'),
  ('Φωτούλα', '2000-01-06'),
  ('Θεοφάνης', '2000-01-06'),
  ('Φάνης', '2000-01-06'),
  ('Θεοφανία', '2000-01-06'),
  ('Ιορδάνης', '2000-01-06');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ιωάννης', '2000-01-07'),
  ('Γιάννης', '2000-01-07'),
  ('Γιαννάκης', '2000-01-07'),
  ('Ιωάννα', '2000-01-07'),
  ('Γιάννα', '2000-01-07'),
  ('Γιαννούλα', '2000-01-07'),
  ('Πρόδρομος', '2000-01-07');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Δομνίκη', '2000-01-08');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Πολύευκτος', '2000-01-09');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Θεοδόσιος', '2000-01-11'),
  ('Θεοδόσης', '2000-01-11');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Τατιανή', '2000-01-12'),
  ('Τατιάνα', '2000-01-12');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Αντώνιος', '2000-01-17'),
  ('Αντώνης', '2000-01-17'),
  ('Αντωνία', '2000-01-17');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Αθανάσιος', '2000-01-18'),
  ('Θανάσης', '2000-01-18'),
  ('Θάνος', '2000-01-18'),
  ('Αθανασία', '2000-01-18'),
  ('Κύριλλος', '2000-01-18');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Μακάριος', '2000-01-19');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ευθύμιος', '2000-01-20'),
  ('Ευθύμης', '2000-01-20'),
  ('Θύμιος', '2000-01-20');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Μάξιμος', '2000-01-21'),
  ('Νεόφυτος', '2000-01-21'),
  ('Αγνή', '2000-01-21');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Αναστάσιος', '2000-01-22'),
  ('Τάσος', '2000-01-22'),
  ('Τιμόθεος', '2000-01-22');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ξένη', '2000-01-24'),
  ('Ξένια', '2000-01-24');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Γρηγόριος', '2000-01-25'),
  ('Γρηγόρης', '2000-01-25'),
  ('Γρηγορία', '2000-01-25');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ξενοφών', '2000-01-26'),
  ('Ξενοφώντας', '2000-01-26');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Εφραίμ', '2000-01-28');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Κύρος', '2000-01-31');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Τρύφων', '2000-02-01'),
  ('Τρύφωνας', '2000-02-01');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Υπαπαντή', '2000-02-02');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Συμεών', '2000-02-03');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Αγάθη', '2000-02-05'),
  ('Αγαθή', '2000-02-05');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Φώτιος', '2000-02-06');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Παρθένιος', '2000-02-07');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Θεόδωρος', '2000-02-08'),
  ('Θοδωρής', '2000-02-08'),
  ('Θόδωρος', '2000-02-08');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Νικηφόρος', '2000-02-09');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Χαράλαμπος', '2000-02-10'),
  ('Χαράλαμπης', '2000-02-10'),
  ('Μπάμπης', '2000-02-10'),
  ('Λάμπης', '2000-02-10'),
  ('Χαραλαμπία', '2000-02-10');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Βλάσιος', '2000-02-11'),
  ('Βλάσης', '2000-02-11'),
  ('Θεοδώρα', '2000-02-11'),
  ('Δώρα', '2000-02-11');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Μελέτιος', '2000-02-12');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ονήσιμος', '2000-02-15');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Λέων', '2000-02-18'),
  ('Λέοντας', '2000-02-18');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Φιλοθέη', '2000-02-19');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Πολύκαρπος', '2000-02-23');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ταράσιος', '2000-02-25');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Πορφύριος', '2000-02-26');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Κασσιανός', '2000-02-29');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ευδοκία', '2000-03-01');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Κόνων', '2000-03-05');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Σωφρόνιος', '2000-03-11');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Αλέξιος', '2000-03-17'),
  ('Αλέξης', '2000-03-17');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Χρύσανθος', '2000-03-19'),
  ('Χρυσάνθη', '2000-03-19');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ευάγγελος', '2000-03-25'),
  ('Βαγγέλης', '2000-03-25'),
  ('Ευαγγελία', '2000-03-25'),
  ('Βαγγελιώ', '2000-03-25');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Γαβριήλ', '2000-03-26');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ευτύχιος', '2000-04-06');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Αντίπας', '2000-04-11');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Λεωνίδας', '2000-04-16'),
  ('Λεωνίδης', '2000-04-16'),
  ('Χιονία', '2000-04-16');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ναθαναήλ', '2000-04-22');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Γεώργιος', '2000-04-23'),
  ('Γιώργος', '2000-04-23'),
  ('Γιώργης', '2000-04-23'),
  ('Γεωργία', '2000-04-23'),
  ('Γωγώ', '2000-04-23'),
  ('Γεωργούλα', '2000-04-23');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Μάρκος', '2000-04-25');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Γλαφύρα', '2000-04-26');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ιάσων', '2000-04-29'),
  ('Ιάσονας', '2000-04-29');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ιάκωβος', '2000-04-30');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ιερεμίας', '2000-05-01');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Αθανάσιος', '2000-05-02'),
  ('Θανάσης', '2000-05-02');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ειρήνη', '2000-05-05'),
  ('Ρένα', '2000-05-05'),
  ('Ρένια', '2000-05-05'),
  ('Πηνελόπη', '2000-05-05');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Αρσένιος', '2000-05-08');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Χριστόφορος', '2000-05-09'),
  ('Ησαΐας', '2000-05-09');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Μεθόδιος', '2000-05-11');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Επιφάνιος', '2000-05-12'),
  ('Γερμανός', '2000-05-12');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Αχίλλειος', '2000-05-15'),
  ('Αχιλλέας', '2000-05-15'),
  ('Παχώμιος', '2000-05-15');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Κωνσταντίνος', '2000-05-21'),
  ('Κώστας', '2000-05-21'),
  ('Κωστής', '2000-05-21'),
  ('Ντίνος', '2000-05-21'),
  ('Κωνσταντίνα', '2000-05-21'),
  ('Ντίνα', '2000-05-21'),
  ('Κωνσταντία', '2000-05-21'),
  ('Ελένη', '2000-05-21'),
  ('Λένα', '2000-05-21'),
  ('Έλενα', '2000-05-21'),
  ('Κώτσος', '2000-05-21'),
  ('Ελενίτσα', '2000-05-21');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Θεράπων', '2000-05-27');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Θεοδοσία', '2000-05-29');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ιουστίνος', '2000-06-01');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Μητροφάνης', '2000-06-04'),
  ('Μάρθα', '2000-06-04');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Δωρόθεος', '2000-06-05');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Καλλιόπη', '2000-06-08'),
  ('Πόπη', '2000-06-08');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Βαρθολομαίος', '2000-06-11'),
  ('Βαρνάβας', '2000-06-11');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ονούφριος', '2000-06-12');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ακυλίνα', '2000-06-13');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ελισαίος', '2000-06-14');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ιερώνυμος', '2000-06-15');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Τύχων', '2000-06-16');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Λεόντιος', '2000-06-18');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Παΐσιος', '2000-06-19');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ιουλιανός', '2000-06-21');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Αγριππίνα', '2000-06-23');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Φεβρωνία', '2000-06-25');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Δαυίδ', '2000-06-26'),
  ('Δαβίδ', '2000-06-26');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Σαμψών', '2000-06-27');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Πέτρος', '2000-06-29'),
  ('Πετρούλα', '2000-06-29'),
  ('Παύλος', '2000-06-29'),
  ('Παυλίνα', '2000-06-29'),
  ('Παύλα', '2000-06-29');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Απόστολος', '2000-06-30'),
  ('Αποστόλης', '2000-06-30'),
  ('Τόλης', '2000-06-30'),
  ('Αποστολία', '2000-06-30');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Κοσμάς', '2000-07-01'),
  ('Δαμιανός', '2000-07-01'),
  ('Ανάργυρος', '2000-07-01'),
  ('Αργύρης', '2000-07-01'),
  ('Αργυρώ', '2000-07-01');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Κυριακή', '2000-07-07'),
  ('Κική', '2000-07-07');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Προκόπιος', '2000-07-08'),
  ('Προκόπης', '2000-07-08');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ευφημία', '2000-07-11'),
  ('Έφη', '2000-07-11'),
  ('Όλγα', '2000-07-11');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Νικόδημος', '2000-07-14');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Βλαδίμηρος', '2000-07-15');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ιουλία', '2000-07-16'),
  ('Τζούλια', '2000-07-16');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Μαρίνα', '2000-07-17'),
  ('Μαργαρίτα', '2000-07-17');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Αιμιλιανός', '2000-07-18');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ηλίας', '2000-07-20'),
  ('Ηλιάνα', '2000-07-20');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Μαγδαληνή', '2000-07-22'),
  ('Μάγδα', '2000-07-22');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Χριστίνα', '2000-07-24');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Άννα', '2000-07-25'),
  ('Αννούλα', '2000-07-25'),
  ('Ολυμπία', '2000-07-25'),
  ('Ολυμπιάς', '2000-07-25');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Παρασκευή', '2000-07-26'),
  ('Βούλα', '2000-07-26'),
  ('Παρασκευάς', '2000-07-26'),
  ('Ερμόλαος', '2000-07-26');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Παντελεήμων', '2000-07-27'),
  ('Παντελής', '2000-07-27');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Χρυσοβαλάντης', '2000-07-28'),
  ('Χρυσοβαλάντω', '2000-07-28'),
  ('Βαλάντω', '2000-07-28');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Καλλίνικος', '2000-07-29');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Σωτήριος', '2000-08-06'),
  ('Σωτήρης', '2000-08-06'),
  ('Σωτηρία', '2000-08-06'),
  ('Σωτηρούλα', '2000-08-06');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ματθίας', '2000-08-09');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Λαυρέντιος', '2000-08-10');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Μαρία', '2000-08-15'),
  ('Μαίρη', '2000-08-15'),
  ('Μαρίκα', '2000-08-15'),
  ('Μαρούλα', '2000-08-15'),
  ('Μάρω', '2000-08-15'),
  ('Μαριάννα', '2000-08-15'),
  ('Μάριος', '2000-08-15'),
  ('Παναγιώτης', '2000-08-15'),
  ('Πάνος', '2000-08-15'),
  ('Παναγής', '2000-08-15'),
  ('Παναγιώτα', '2000-08-15'),
  ('Γιώτα', '2000-08-15'),
  ('Δέσποινα', '2000-08-15'),
  ('Μαρούσα', '2000-08-15');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Μύρων', '2000-08-17');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Φλώρος', '2000-08-18');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Σαμουήλ', '2000-08-20');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Αδριανός', '2000-08-26'),
  ('Ναταλία', '2000-08-26');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Φανούριος', '2000-08-27'),
  ('Φανούρης', '2000-08-27'),
  ('Φανουρία', '2000-08-27');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Αλέξανδρος', '2000-08-30'),
  ('Αλέκος', '2000-08-30'),
  ('Αλέξανδρα', '2000-08-30');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Φοίβη', '2000-09-03');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ερμιόνη', '2000-09-04');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ζαχαρίας', '2000-09-05'),
  ('Ελισάβετ', '2000-09-05');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ιωακείμ', '2000-09-09');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Κορνήλιος', '2000-09-13');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Σταύρος', '2000-09-14'),
  ('Σταυρούλα', '2000-09-14'),
  ('Σταυριανή', '2000-09-14');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Νικήτας', '2000-09-15');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Σοφία', '2000-09-17'),
  ('Πίστη', '2000-09-17'),
  ('Ελπίδα', '2000-09-17'),
  ('Αγάπη', '2000-09-17');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Αριάδνη', '2000-09-18');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ευστάθιος', '2000-09-20'),
  ('Στάθης', '2000-09-20'),
  ('Ευσταθία', '2000-09-20');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Φωκάς', '2000-09-22');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Πολυξένη', '2000-09-23'),
  ('Ξανθίππη', '2000-09-23');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Θέκλα', '2000-09-24');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ευφροσύνη', '2000-09-25'),
  ('Φρόσω', '2000-09-25');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Χαρίτων', '2000-09-28');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Κυριάκος', '2000-09-29');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ρωμανός', '2000-10-01'),
  ('Ανανίας', '2000-10-01');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Κυπριανός', '2000-10-02'),
  ('Ιουστίνα', '2000-10-02');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Διονύσιος', '2000-10-03'),
  ('Διονύσης', '2000-10-03'),
  ('Διονυσία', '2000-10-03');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ιερόθεος', '2000-10-04');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Χαριτίνη', '2000-10-05');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Θωμάς', '2000-10-06');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Σέργιος', '2000-10-07'),
  ('Βάκχος', '2000-10-07');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Πελαγία', '2000-10-08');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ανδρόνικος', '2000-10-09');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Λουκιανός', '2000-10-15');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Λογγίνος', '2000-10-16');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Λουκάς', '2000-10-18');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ιωήλ', '2000-10-19'),
  ('Κλεοπάτρα', '2000-10-19');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Γεράσιμος', '2000-10-20'),
  ('Αρτέμιος', '2000-10-20'),
  ('Αρτέμης', '2000-10-20');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ιλαρίων', '2000-10-21');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Δημήτριος', '2000-10-26'),
  ('Δημήτρης', '2000-10-26'),
  ('Μήτσος', '2000-10-26'),
  ('Δήμος', '2000-10-26'),
  ('Μίμης', '2000-10-26'),
  ('Δήμητρα', '2000-10-26'),
  ('Δημητρούλα', '2000-10-26');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Νέστωρ', '2000-10-27'),
  ('Νέστορας', '2000-10-27');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ζηνοβία', '2000-10-30');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Επιστήμη', '2000-11-05');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Μιχαήλ', '2000-11-08'),
  ('Μιχάλης', '2000-11-08'),
  ('Μιχαέλα', '2000-11-08'),
  ('Γαβριήλ', '2000-11-08'),
  ('Άγγελος', '2000-11-08'),
  ('Αγγελική', '2000-11-08'),
  ('Αγγέλα', '2000-11-08'),
  ('Ταξιάρχης', '2000-11-08'),
  ('Αρχάγγελος', '2000-11-08');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Νεκτάριος', '2000-11-09'),
  ('Νεκταρία', '2000-11-09');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Μηνάς', '2000-11-11'),
  ('Βίκτωρ', '2000-11-11'),
  ('Βίκτωρας', '2000-11-11'),
  ('Βικτώρια', '2000-11-11');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Χρυσόστομος', '2000-11-13');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Φίλιππος', '2000-11-14');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ματθαίος', '2000-11-16');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Πλάτων', '2000-11-18');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Κικιλία', '2000-11-22'),
  ('Φιλήμων', '2000-11-22');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Κλήμης', '2000-11-24');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Αικατερίνη', '2000-11-25'),
  ('Κατερίνα', '2000-11-25'),
  ('Καίτη', '2000-11-25'),
  ('Κατίνα', '2000-11-25'),
  ('Μερκούριος', '2000-11-25');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Στυλιανός', '2000-11-26'),
  ('Στέλιος', '2000-11-26'),
  ('Στυλιανή', '2000-11-26'),
  ('Στέλλα', '2000-11-26');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ανδρέας', '2000-11-30'),
  ('Αντρέας', '2000-11-30'),
  ('Ανδριάνα', '2000-11-30');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Βαρβάρα', '2000-12-04');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Σάββας', '2000-12-05');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Νικόλαος', '2000-12-06'),
  ('Νικόλας', '2000-12-06'),
  ('Νίκος', '2000-12-06'),
  ('Νικολέτα', '2000-12-06'),
  ('Νικολίνα', '2000-12-06');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Αμβρόσιος', '2000-12-07');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Σπυρίδων', '2000-12-12'),
  ('Σπύρος', '2000-12-12'),
  ('Σπυριδούλα', '2000-12-12');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ευστράτιος', '2000-12-13'),
  ('Στράτος', '2000-12-13'),
  ('Στρατής', '2000-12-13'),
  ('Ευστρατία', '2000-12-13'),
  ('Λουκία', '2000-12-13'),
  ('Ορέστης', '2000-12-13'),
  ('Ευγένιος', '2000-12-13');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ελευθέριος', '2000-12-15'),
  ('Λευτέρης', '2000-12-15'),
  ('Ελευθερία', '2000-12-15');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Θεοφανώ', '2000-12-16');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Δανιήλ', '2000-12-17');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Σεβαστιανός', '2000-12-18');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ιγνάτιος', '2000-12-20');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ιουλιανή', '2000-12-21'),
  ('Θεμιστοκλής', '2000-12-21');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Αναστασία', '2000-12-22'),
  ('Τασούλα', '2000-12-22'),
  ('Τασία', '2000-12-22');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ευγενία', '2000-12-24');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Χρήστος', '2000-12-25'),
  ('Χριστούλα', '2000-12-25');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Εμμανουήλ', '2000-12-26'),
  ('Μανώλης', '2000-12-26'),
  ('Μανόλης', '2000-12-26'),
  ('Εμμανουέλα', '2000-12-26'),
  ('Μανουέλα', '2000-12-26');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Στέφανος', '2000-12-27'),
  ('Στεφανία', '2000-12-27'),
  ('Στέφη', '2000-12-27');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Ανυσία', '2000-12-30');
INSERT INTO "NameDay" ("onoma", "hmera") VALUES
  ('Μελανία', '2000-12-31');
