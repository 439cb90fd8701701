#pragma once

#include "data/CustomFields.h"
#include "data/Store.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <array>

// The card fields the query builder offers: which columns of Cards, under which captions, in
// the stored order of the table, and the kind of value each holds. Built from the table's
// definition and the user-defined captions and shown flags each time the builder opens.
namespace QueryCatalogue {

// A column of Cards as the table declares it.
struct Column
{
    QString name;
    QString type;
};

struct Field
{
    QString caption;
    QString column;
    // The builder's kind for the declared type ("Text", "Date", "Number", "Boolean"); empty
    // for a type none of them fits (a picture).
    QString kind;
    // In the display-field list; every field is also a criterion field.
    bool display = true;
    // 1..4 for the list fields FieldCombo1..FieldCombo4, else 0.
    int combo = 0;
};

struct Catalogue
{
    // The offered fields in stored order; the category is the one criterion-only field.
    QList<Field> fields;
    // Captions of the list fields FieldCombo1..FieldCombo4 (1..4) that are offered.
    std::array<QString, 5> comboCaptions;

    // The column of the first display field with that caption (case and blanks count);
    // empty when none has it.
    [[nodiscard]] QString columnOfCaption(const QString &caption) const;
    // The offered field of that column; nullptr when the column is not offered.
    [[nodiscard]] const Field *byColumn(const QString &column) const;
    [[nodiscard]] QList<Field> displayFields() const;
    [[nodiscard]] QStringList criterionCaptions() const;
};

// The builder's kind of a declared column type: every numeric type is a number.
[[nodiscard]] QString kindOfType(const QString &declaredType);
// The columns of Cards in stored order.
[[nodiscard]] Store::Result<QList<Column>> cardColumns(const QSqlDatabase &db);
[[nodiscard]] Catalogue build(const QList<Column> &columns, const CustomFields::Record &custom);
[[nodiscard]] Store::Result<Catalogue> read(const QSqlDatabase &db);
// The heading of a result column named so (user-defined fields by their captions, the balance
// as "ΥΠΟΛΟΙΠΟ", any other name as itself).
[[nodiscard]] QString listCaption(const QString &field, const CustomFields::Record &custom);

} // namespace QueryCatalogue
