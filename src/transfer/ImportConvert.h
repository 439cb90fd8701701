#pragma once

#include <QString>
#include <QVariant>
#include <optional>

// What an imported value becomes in its destination column.
namespace ImportConvert {

enum class Kind { Text, Date, Number, YesNo, Binary };

// How numbers are written as text: the Greek way ("1.234,56") or the C way ("1,234.56").
enum class NumberForm { Greek, C };

struct Column
{
    QString name;
    Kind kind = Kind::Text;
    // A text column's declared length; 0 for none.
    int length = 0;
    // How the texts of the source field paired with a number column are read.
    NumberForm numbers = NumberForm::Greek;
};

// The kind and length a declared column type ("VARCHAR(30)", "DATE", "DOUBLE", ...) stands for.
[[nodiscard]] Column column(const QString &name, const QString &declaredType);

// Decides, over every value of one source field, how its numbers are written: the form that
// reads all of its texts, else the one that reads more of them; the Greek form when both do
// alike ("1.234" alone). Values that are numbers already have no say.
class NumberFormVote
{
public:
    void see(const QVariant &value);
    [[nodiscard]] NumberForm form() const;

private:
    qint64 m_texts = 0;
    qint64 m_greek = 0;
    qint64 m_c = 0;
};

// A number written in the form; no value when the text is not one in that form.
[[nodiscard]] std::optional<double> readNumber(const QString &text, NumberForm form);

// A date, or a text that reads as one (dd/mm/yyyy as the program shows dates, or the ISO form),
// with any time of day dropped; no value otherwise, nor for a year the data file cannot hold.
// A two-digit year is the latest that does
// not lie after this year ("1/1/29" read in 2026 is 1929, "1/1/05" is 2005).
[[nodiscard]] std::optional<QDate> readDate(const QVariant &value, int thisYear);

struct Value
{
    QVariant value;
    // Set when the column cannot take the value (a text in a number column).
    QString error;
    // What had to change, for the run's closing message.
    bool cutAtNul = false; // a text with a NUL character, cut there
    bool cut = false;      // a text longer than its column, cut to it
    bool notADate = false; // a value that reads as no date, left empty
};

// The value to bind for the source value: a date as 'YYYY-MM-DD' or Null when it reads as no
// date; a text cut at a NUL character and to the column's length; a number as a number, never
// cut; Null stays Null.
[[nodiscard]] Value convert(const Column &column, const QVariant &source, int thisYear);

} // namespace ImportConvert
