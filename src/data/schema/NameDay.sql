-- Name days (reference table). Dated in a leap year, so 29/02 fits; only day and month count.
CREATE TABLE "NameDay" (
    "onoma"  VARCHAR(50) COLLATE GREEK,
    "hmera"  DATE
);
