#pragma once

#include <QString>
#include <QStringList>
#include <span>

// Word pools for realistic Greek test data. Every pool is fixed, so a given random seed
// always produces the same data folder.
namespace GreekSamples {

struct Surname
{
    const char *male;
    const char *female;
};

struct City
{
    const char *name;
    const char *areaCode; // dialling prefix; local numbers fill it up to ten digits
    int postcodeFrom;     // five-digit postcodes of the city lie in [from, to]
    int postcodeTo;
    std::span<const char *const> areas;
};

std::span<const char *const> maleNames();
std::span<const char *const> femaleNames();
std::span<const Surname> surnames();
std::span<const City> cities();
std::span<const char *const> streets();
std::span<const char *const> professions();
std::span<const char *const> companyWords();
std::span<const char *const> companyForms();
std::span<const char *const> mailDomains();
std::span<const char *const> categories();
std::span<const char *const> debitReasons();
std::span<const char *const> creditReasons();
std::span<const char *const> appointmentSubjects();
std::span<const char *const> appointmentPlaces();
std::span<const char *const> todoSubjects();
std::span<const char *const> linkDescriptions();
std::span<const char *const> linkFiles();
std::span<const char *const> comments();
std::span<const char *const> noteLines();

// A value list of the card's list fields: caption and values.
struct ValueList
{
    const char *caption;
    std::span<const char *const> values;
};
std::span<const ValueList> valueLists();

// Latin letters for an e-mail address or a web name: accents dropped, Greek letters
// transliterated, anything else but letters and digits removed; lower case.
QString latin(const QString &greek);

} // namespace GreekSamples
