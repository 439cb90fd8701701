-- MedDRA terms (reference table, ships empty). The names keep their blanks, brackets and slash.
CREATE TABLE "MEDRA" (
    "Προτιμώμενος Όρος (PT) _κωδικός"              VARCHAR(255) COLLATE GREEK,
    "Preferred Term (PT)_ name"                    VARCHAR(255) COLLATE GREEK,
    "Προτιμώμενος Όρος (PT)_ ονομασία"             VARCHAR(255) COLLATE GREEK,
    "Κατηγορία/Οργανικό Σύστημα (SOC)_   κωδικός"  VARCHAR(255) COLLATE GREEK,
    "System Organ Class (SOC)_ name"               VARCHAR(255) COLLATE GREEK,
    "Κατηγορία/Οργανικό Σύστημα (SOC)_ονομασία"    VARCHAR(255) COLLATE GREEK
);
