/*
 * Fills an open database with made-up office data for a given number of cards, all inside one
 * transaction. First it writes categories, value lists and the custom-field captions and reads
 * back the name days. Then, card by card, it plans the movements, writes the card carrying their
 * balance, and writes its history rows, appointments and links; after that come appointments with
 * no card, to-dos and calls. Every random choice comes from one mt19937_64 seeded by the caller.
 * The calls use the names, telephones and codes recorded per card, so they must come after the
 * cards. On any failure the whole transaction is rolled back and the counts are zeroed.
 */
#include "Generator.h"

#include "GreekSamples.h"
#include "SamplePhotos.h"

#include "cards/CardPhoto.h"

#include "data/Calls.h"
#include "data/CardKategory.h"
#include "data/Cards.h"
#include "data/Combos.h"
#include "data/CustomFields.h"
#include "data/Database.h"
#include "data/Dates.h"
#include "data/History.h"
#include "data/Links.h"
#include "data/NameDay.h"
#include "data/SqlValue.h"
#include "data/ThinksToDo.h"

#include <QDir>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace GS = GreekSamples;

namespace {

// Average rows per card. spread() hands out the totals unevenly, so a single card may get none or
// many.
constexpr int kMovementsPerCard = 10;
constexpr int kAppointmentsPerCard = 2;
constexpr int kCallsPerCard = 5;
constexpr int kCardsPerTodo = 20;
// One link per five cards in total, spread over the cards, not one link for each fifth card.
constexpr int kCardsPerLink = 5;
constexpr int kHistoryDays = 730;  // calls and past appointments reach two years back
constexpr int kFutureDays = 180;   // appointments reach half a year ahead
constexpr int kCardAgeDays = 2920; // the oldest cards are eight years old

// Every draw builds a fresh distribution over the one engine, so the sequence depends only on the
// seed and on the order of calls.
class Random
{
public:
    explicit Random(quint64 seed)
        : m_rng(seed)
    {
    }

    // Both ends are included. lo must not exceed hi.
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    double real() { return std::uniform_real_distribution<double>(0.0, 1.0)(m_rng); }
    bool chance(double p) { return real() < p; }
    double normal(double mean, double sd)
    {
        return std::normal_distribution<double>(mean, sd)(m_rng);
    }
    // The list must not be empty, since between(0, -1) is not a valid range.
    template<class T> const T &pick(const QList<T> &list)
    {
        return list.at(between(0, int(list.size()) - 1));
    }
    template<class T> const T &pick(std::span<const T> list)
    {
        return list[size_t(between(0, int(list.size()) - 1))];
    }
    // A run of decimal digits of the given count, leading zeros allowed, e.g. 4 gives something
    // like "0381".
    QString digits(int count)
    {
        QString s;
        s.reserve(count);
        for (int i = 0; i < count; ++i)
            s += QChar(u'0' + between(0, 9));
        return s;
    }
    std::mt19937_64 &engine() { return m_rng; }

private:
    std::mt19937_64 m_rng;
};

// Turns a pool of UTF-8 C strings into a QStringList.
QStringList texts(std::span<const char *const> pool)
{
    QStringList out;
    for (const char *s : pool)
        out << QString::fromUtf8(s);
    return out;
}

// Rounds to cents: 3.14159 becomes 314.159, rounds to 314, and returns 3.14.
double round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// Splits total among n cards, unevenly as in real files: most cards have a few, some many.
std::vector<int> spread(qint64 total, int n, Random &rnd)
{
    // Each card's weight is an exponential draw squared, which gives a long tail. For example,
    // with total 10 and weights 0.1, 1 and 4 (sum 5.1), the shares truncate to 0, 1 and 7. That
    // gives 8, and the remaining 2 go one at a time to random cards.
    std::vector<int> counts(size_t(n), 0);
    // Also keeps the later between(0, n - 1) from ever getting an empty range.
    if (n == 0 || total <= 0)
        return counts;
    std::vector<double> weights(static_cast<size_t>(n));
    double sum = 0;
    for (auto &w : weights) {
        // real() lies in [0, 1), so 1 - real() lies in (0, 1] and the log is finite; e is never
        // negative.
        const double e = -std::log(1.0 - rnd.real());
        w = e * e;
        sum += w;
    }
    qint64 given = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        counts[i] = int(double(total) * weights[i] / sum);
        given += counts[i];
    }
    // Truncation loses less than one per card, so fewer than n extras are left to hand out here.
    for (; given < total; ++given)
        ++counts[size_t(rnd.between(0, n - 1))];
    return counts;
}

// One prepared INSERT and the values of the row being built, set by column name.
class Inserter
{
public:
    // The key column is left out so the database assigns it; lastId() reads it back. The values
    // are bound by position, in the order of cols, into the statement Database::insertSql builds
    // from those same columns.
    Inserter(QSqlDatabase db, const QString &table, const QStringList &columns, const QString &key)
        : m_query(db)
    {
        QStringList cols = columns;
        cols.removeAll(key);
        for (int i = 0; i < cols.size(); ++i)
            m_index.insert(cols.at(i), i);
        m_values.resize(size_t(cols.size()));
        m_sql = Database::insertSql(table, cols);
        m_prepared = m_query.prepare(m_sql);
    }

    [[nodiscard]] bool prepared() const { return m_prepared; }
    [[nodiscard]] QString error() const
    {
        return m_query.lastError().text() + QStringLiteral("\n") + m_sql;
    }

    // Starts a row with every column Null.
    void clear() { std::fill(m_values.begin(), m_values.end(), QVariant()); }
    void set(const QString &column, const QVariant &value)
    {
        // An unknown column asserts in debug builds and is silently ignored otherwise.
        const int i = m_index.value(column, -1);
        Q_ASSERT(i >= 0);
        if (i >= 0)
            m_values[size_t(i)] = value;
    }
    // Text columns get the empty text, never Null, as the program's own windows write them.
    void set(const QString &column, const QString &value) { set(column, SqlValue::text(value)); }
    [[nodiscard]] bool exec()
    {
        // Every column is bound on every exec. Callers call clear() first, so a column set only on
        // the previous row is written as Null, not carried over.
        for (size_t i = 0; i < m_values.size(); ++i)
            m_query.bindValue(int(i), m_values[i]);
        return m_query.exec();
    }
    // The generated key of the last row; for a card this becomes its code in every dependent row.
    [[nodiscard]] qint64 lastId() const { return m_query.lastInsertId().toLongLong(); }

private:
    QSqlQuery m_query;
    QString m_sql;
    QHash<QString, int> m_index;
    std::vector<QVariant> m_values;
    bool m_prepared = false;
};

// What the calls need to know of a card once it is written.
struct CardBrief
{
    qint64 code = 0;
    // Written as the contact name of the card's appointments and calls, and used as a folder name
    // in its links.
    QString name; // surname, a blank, first name
    // The same five telephones written to the card, in the order of Cards::phoneColumns(); an
    // empty string means that slot is unused.
    std::array<QString, 5> phones;
};

struct Move
{
    QDate date;
    QString reason;
    double debit = 0;
    double credit = 0;
};

struct PlannedCall
{
    qint64 when; // seconds from the first day of the period
    int card;    // index into the briefs; -1 unknown number, -2 withheld
    int phone;   // which of the card's telephones rang
};

// One generation pass over a database. The constructor converts every sample pool once; the steps
// then share the random engine, the category codes, the name days, the photos and the per-card
// briefs.
class Run
{
public:
    Run(QSqlDatabase db, int cards, QDateTime now, quint32 seed, Generator::Counts &counts)
        : m_db(db)
        , m_cards(cards)
        , m_now(now)
        , m_today(now.date())
        , m_rnd(seed)
        , m_counts(counts)
        , m_male(texts(GS::maleNames()))
        , m_female(texts(GS::femaleNames()))
        , m_streets(texts(GS::streets()))
        , m_professions(texts(GS::professions()))
        , m_companyWords(texts(GS::companyWords()))
        , m_companyForms(texts(GS::companyForms()))
        , m_domains(texts(GS::mailDomains()))
        , m_debitReasons(texts(GS::debitReasons()))
        , m_creditReasons(texts(GS::creditReasons()))
        , m_subjects(texts(GS::appointmentSubjects()))
        , m_places(texts(GS::appointmentPlaces()))
        , m_todos(texts(GS::todoSubjects()))
        , m_linkDescriptions(texts(GS::linkDescriptions()))
        , m_linkFiles(texts(GS::linkFiles()))
        , m_comments(texts(GS::comments()))
        , m_noteLines(texts(GS::noteLines()))
        , m_users{QStringLiteral("Admin"), QStringLiteral("Admin"), QString()}
    {
        // Each surname comes as a pair: the first member is used for men and as the company name,
        // the second for women.
        for (const auto &s : GS::surnames())
            m_surnames.append({QString::fromUtf8(s.male), QString::fromUtf8(s.female)});
        for (const auto &list : GS::valueLists())
            m_valueLists << texts(list.values);
    }

    bool execute(QString *error);

private:
    // Records the message when the caller asked for one, and returns false so the steps can be
    // chained with &&.
    bool fail(const QString &what, QString *error)
    {
        if (error)
            *error = what;
        return false;
    }
    bool referenceRows(QString *error);
    bool readNameDays(QString *error);
    bool cardsAndTheirRows(QString *error);
    bool appointmentsWithoutCard(Inserter &dates, qint64 count, QString *error);
    bool todos(QString *error);
    bool calls(QString *error);

    void fillCard(Inserter &card, CardBrief &brief, QDate since, const QList<Move> &moves);
    // Pads the area code with random digits up to ten characters: a three-character area code gets
    // seven digits.
    QString landline(const GS::City &city)
    {
        return QString::fromLatin1(city.areaCode) + m_rnd.digits(10 - int(qstrlen(city.areaCode)));
    }
    QString mobile();
    QString note();
    // Between today and maxDays days back, both ends included.
    QDate dayBefore(int maxDays) { return m_today.addDays(-m_rnd.between(0, maxDays)); }
    bool setAppointment(Inserter &dates, const QString &contact, qint64 code);

    QSqlDatabase m_db;
    int m_cards;
    QDateTime m_now;
    QDate m_today;
    Random m_rnd;
    Generator::Counts &m_counts;

    QStringList m_male, m_female, m_streets, m_professions, m_companyWords, m_companyForms,
        m_domains, m_debitReasons, m_creditReasons, m_subjects, m_places, m_todos,
        m_linkDescriptions, m_linkFiles, m_comments, m_noteLines, m_users;
    QList<QPair<QString, QString>> m_surnames;
    QList<QStringList> m_valueLists;
    QList<qint64> m_categoryCodes;
    QHash<QString, QList<QDate>> m_nameDays;
    // Sample pictures as made, used for the movements' photos.
    QList<QByteArray> m_photos;
    // The same pictures as the card window stores them.
    QList<QByteArray> m_cardPhotos;
    std::vector<CardBrief> m_briefs;
    // Incremented before use, so the first invoice is numbered 1001.
    qint64 m_invoiceNo = 1000;
};

QString Run::mobile()
{
    // A three-digit prefix followed by seven digits gives ten digits.
    static const char *const prefixes[] = {"690", "693", "694", "695", "697", "698", "699"};
    return QString::fromLatin1(m_rnd.pick(std::span<const char *const>(prefixes))) +
           m_rnd.digits(7);
}

// Between one and three lines joined by newlines; the same line may repeat.
QString Run::note()
{
    QStringList lines;
    const int n = m_rnd.between(1, 3);
    for (int i = 0; i < n; ++i)
        lines << m_rnd.pick(m_noteLines);
    return lines.join(QLatin1Char('\n'));
}

bool Run::referenceRows(QString *error)
{
    // Categories beside the template's first one; codes are read back, whatever they are.
    Inserter category(m_db, CardKategory::Table, CardKategory::columns(), CardKategory::Code);
    // Must run before the cards: fillCard picks among the codes read back here and among the value
    // lists written below.
    if (!category.prepared())
        return fail(category.error(), error);
    const QStringList names = texts(GS::categories());
    for (int i = 0; i < names.size(); ++i) {
        category.clear();
        category.set(CardKategory::Description, names.at(i));
        // Alternates yes and no, starting with yes for the first new category.
        category.set(CardKategory::Payable, SqlValue::yesNo(i % 2 == 0));
        if (!category.exec())
            return fail(category.error(), error);
    }
    // Reads every code in ascending order, so rows already in the file are included and the lowest
    // code comes first.
    QSqlQuery codes(m_db);
    if (!codes.exec(
            QStringLiteral("SELECT %1 FROM %2 ORDER BY %1")
                .arg(Database::quoted(CardKategory::Code), Database::quoted(CardKategory::Table))))
        return fail(codes.lastError().text(), error);
    while (codes.next())
        m_categoryCodes << codes.value(0).toLongLong();

    // The value lists of the four list fields.
    const auto lists = GS::valueLists();
    // List n uses its own table from Combos::table(n); its values are m_valueLists[n - 1], which
    // the constructor built from the same pools in the same order.
    for (int n = 1; n <= int(lists.size()); ++n) {
        Inserter combo(m_db, Combos::table(n), Combos::columns(), Combos::Code);
        if (!combo.prepared())
            return fail(combo.error(), error);
        for (const QString &value : std::as_const(m_valueLists[n - 1])) {
            combo.clear();
            combo.set(Combos::Description, value);
            if (!combo.exec())
                return fail(combo.error(), error);
        }
    }

    // Captions and shown flags of the custom fields that the cards and movements fill.
    QList<QPair<QString, QVariant>> captions = {
        {CustomFields::fieldChar(1), QStringLiteral("ΑΜΚΑ")},
        {CustomFields::fc(1), SqlValue::yesNo(true)},
        {CustomFields::fieldChar(2), QStringLiteral("Αρ. Ταυτότητας")},
        {CustomFields::fc(2), SqlValue::yesNo(true)},
        {CustomFields::fieldChar(3), QStringLiteral("Όνομα συζύγου")},
        {CustomFields::fc(3), SqlValue::yesNo(true)},
        {CustomFields::fieldNum(1), QStringLiteral("Έκπτωση %")},
        {CustomFields::fn(1), SqlValue::yesNo(true)},
        {CustomFields::fieldNum(2), QStringLiteral("Πόντοι")},
        {CustomFields::fn(2), SqlValue::yesNo(true)},
        {CustomFields::fieldDate(1), QStringLiteral("Ημ. Εγγραφής")},
        {CustomFields::fd(1), SqlValue::yesNo(true)},
        {CustomFields::fieldDate(2), QStringLiteral("Λήξη Συνδρομής")},
        {CustomFields::fd(2), SqlValue::yesNo(true)},
        {CustomFields::fieldCharH(1), QStringLiteral("Παραστατικό")},
        {CustomFields::fch(1), SqlValue::yesNo(true)},
        {CustomFields::fieldNumH(1), QStringLiteral("Ποσότητα")},
        {CustomFields::fnh(1), SqlValue::yesNo(true)},
        {CustomFields::memo(1), QStringLiteral("Ιστορικό")},
        {CustomFields::fieldYes(1), QStringLiteral("Ενημερωτικό")},
        {CustomFields::fy(1), SqlValue::yesNo(true)},
        {CustomFields::fieldYes(2), QStringLiteral("SMS")},
        {CustomFields::fy(2), SqlValue::yesNo(true)},
        {CustomFields::fieldYes(3), QStringLiteral("VIP")},
        {CustomFields::fy(3), SqlValue::yesNo(true)},
    };
    // Each list field gets its caption from the sample pool and is marked shown, after the fixed
    // fields above.
    for (int n = 1; n <= int(lists.size()); ++n)
        captions << qMakePair(CustomFields::fieldCombo(n),
                              QVariant(QString::fromUtf8(lists[size_t(n - 1)].caption)))
                 << qMakePair(CustomFields::fcb(n), SqlValue::yesNo(true));
    QStringList columns;
    for (const auto &c : std::as_const(captions))
        columns << c.first;
    // A single UPDATE of the one custom-fields row. The values are bound in the order of captions,
    // and after the loop i equals captions.size(), the key's position.
    QSqlQuery update(m_db);
    if (!update.prepare(Database::updateSql(CustomFields::Table, columns, CustomFields::Id)))
        return fail(update.lastError().text(), error);
    int i = 0;
    for (const auto &c : std::as_const(captions))
        update.bindValue(i++, c.second);
    update.bindValue(i, CustomFields::RowId);
    if (!update.exec())
        return fail(update.lastError().text(), error);
    return true;
}

// Maps each name to all of its listed days; a name may have several. Rows whose day does not parse
// are skipped.
bool Run::readNameDays(QString *error)
{
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("SELECT %1, %2 FROM %3")
                    .arg(Database::quoted(NameDay::Onoma), Database::quoted(NameDay::Hmera),
                         Database::quoted(NameDay::Table))))
        return fail(q.lastError().text(), error);
    while (q.next()) {
        const QDate d = SqlValue::toDate(q.value(1));
        if (d.isValid())
            m_nameDays[SqlValue::toText(q.value(0))] << d;
    }
    return true;
}

void Run::fillCard(Inserter &card, CardBrief &brief, QDate since, const QList<Move> &moves)
{
    const bool man = m_rnd.chance(0.5);
    // The pair is drawn once so that the surname and, later, the company name share one family.
    const auto &surnamePair = m_rnd.pick(m_surnames);
    const QString surname = man ? surnamePair.first : surnamePair.second;
    const QString first = m_rnd.pick(man ? m_male : m_female);
    const GS::City &city = m_rnd.pick(GS::cities());
    const GS::City &birthCity = m_rnd.pick(GS::cities());

    card.clear();
    // A draw up to 0.3 keeps the first code (or 1 when none was read). Above that, a draw below
    // 0.65 takes the second code and the rest any code. For example, a draw of 0.5 gives the
    // second code.
    const double categoryDraw = m_rnd.real();
    qint64 category = m_categoryCodes.value(0, 1);
    if (categoryDraw > 0.3 && m_categoryCodes.size() > 1)
        category = categoryDraw < 0.65 ? m_categoryCodes.at(1) : m_rnd.pick(m_categoryCodes);
    card.set(Cards::Category, category);
    card.set(Cards::Surname, surname);
    card.set(Cards::FirstName, first);
    card.set(Cards::FatherName, m_rnd.chance(0.6) ? m_rnd.pick(m_male) : QString());
    card.set(Cards::IsMan, SqlValue::yesNo(man));

    // Birth dates: mostly real, some left at the new card's placeholder, some emptied.
    QDate birth;
    // 70% get a real day within 24500 days of the start of 1940. 20% get the new card's
    // placeholder. The remaining 10% keep an invalid QDate.
    const double birthDraw = m_rnd.real();
    if (birthDraw < 0.7)
        birth = QDate(1940, 1, 1).addDays(m_rnd.between(0, 24500));
    else if (birthDraw < 0.9)
        birth = QDate(1900, 1, 1);
    card.set(Cards::BirthDate, SqlValue::date(birth));
    card.set(Cards::BirthPlace,
             SqlValue::text(m_rnd.chance(0.4) ? QString::fromUtf8(birthCity.name) : QString()));

    // The name day as the card window stores it: the list entry and the date in the year
    // the card was saved.
    const auto nameDay = m_nameDays.constFind(first);
    // A quarter of the cards whose first name has a name day leave it out. The year lies between
    // the card's year and this year, and steps back while the day does not exist in it, so a 29
    // February drawn in a common year moves back to the previous leap year.
    if (nameDay != m_nameDays.constEnd() && m_rnd.chance(0.75)) {
        const QDate listed = m_rnd.pick(*nameDay);
        int year = m_rnd.between(since.year(), m_today.year());
        while (!QDate::isValid(year, listed.month(), listed.day()))
            --year;
        card.set(Cards::NameDayEntry,
                 first + QStringLiteral("   ") + listed.toString(QStringLiteral("dd/MM")));
        card.set(Cards::NameDayDate, SqlValue::date(QDate(year, listed.month(), listed.day())));
    }

    card.set(Cards::Profession,
             SqlValue::text(m_rnd.chance(0.8) ? m_rnd.pick(m_professions) : QString()));
    // 35% of cards get a company made of the man's surname form, a word and a legal form. When
    // that is longer than 30 characters, the middle word is dropped.
    QString company;
    if (m_rnd.chance(0.35)) {
        const QString form = m_rnd.pick(m_companyForms);
        company = surnamePair.first + QLatin1Char(' ') + m_rnd.pick(m_companyWords) +
                  QLatin1Char(' ') + form;
        if (company.size() > 30)
            company = surnamePair.first + QLatin1Char(' ') + form;
    }
    card.set(Cards::Company, SqlValue::text(company));
    card.set(Cards::RecommendedBy,
             SqlValue::text(m_rnd.chance(0.1) ? m_rnd.pick(m_surnames).first + QLatin1Char(' ') +
                                                    m_rnd.pick(m_male)
                                              : QString()));

    const QString street =
        m_rnd.pick(m_streets) + QLatin1Char(' ') + QString::number(m_rnd.between(1, 220));
    card.set(Cards::Address, street);
    card.set(Cards::Area, QString::fromUtf8(m_rnd.pick(city.areas)));
    // The number is drawn from the city's postcode range and a space is inserted after its third
    // digit.
    QString postcode = QString::number(m_rnd.between(city.postcodeFrom, city.postcodeTo));
    postcode.insert(3, QLatin1Char(' '));
    card.set(Cards::PostCode, postcode);
    card.set(Cards::City, QString::fromUtf8(city.name));
    card.set(Cards::WorkAddress, SqlValue::text(!company.isEmpty() || m_rnd.chance(0.1)
                                                    ? m_rnd.pick(m_streets) + QLatin1Char(' ') +
                                                          QString::number(m_rnd.between(1, 220))
                                                    : QString()));

    // The five slots are filled with chance 0.7, always for a company and otherwise 0.2, then 0.05
    // and 0.1 as landlines, and 0.85 for a mobile in the last slot. calls() later draws only among
    // the slots that are not empty.
    brief.phones = {m_rnd.chance(0.7) ? landline(city) : QString(),
                    !company.isEmpty() || m_rnd.chance(0.2) ? landline(city) : QString(),
                    m_rnd.chance(0.05) ? landline(city) : QString(),
                    m_rnd.chance(0.1) ? landline(city) : QString(),
                    m_rnd.chance(0.85) ? mobile() : QString()};
    const QStringList phoneColumns = Cards::phoneColumns();
    for (int i = 0; i < 5; ++i)
        card.set(phoneColumns.at(i), SqlValue::text(brief.phones[size_t(i)]));
    card.set(Cards::Fax,
             SqlValue::text(!company.isEmpty() && m_rnd.chance(0.3) ? landline(city) : QString()));

    // The address is built from transliterated names and discarded as a whole if it exceeds 40
    // characters.
    QString email;
    if (m_rnd.chance(0.55)) {
        email = GS::latin(first) + (m_rnd.chance(0.5) ? QStringLiteral(".") : QString()) +
                GS::latin(surname) +
                (m_rnd.chance(0.3) ? QString::number(m_rnd.between(1, 99)) : QString()) +
                QLatin1Char('@') + m_rnd.pick(m_domains);
        if (email.size() > 40)
            email.clear();
    }
    card.set(Cards::Email, SqlValue::text(email));
    card.set(Cards::Url,
             SqlValue::text(!company.isEmpty() && m_rnd.chance(0.3)
                                ? QStringLiteral("www.") + GS::latin(surnamePair.first) +
                                      QStringLiteral(".gr")
                                : QString()));

    // Periodic visits and their amount, and the balance the ledger would store.
    const bool periodic = m_rnd.chance(0.15);
    static const int frequencies[] = {30, 60, 90, 180, 365};
    card.set(Cards::Frequency, periodic ? m_rnd.pick(std::span<const int>(frequencies)) : 0);
    card.set(Cards::MovementAmount, periodic ? m_rnd.between(4, 30) * 5.0 : 0.0);
    double total = 0;
    // The balance is debit less credit over every movement, rounded once at the end.
    for (const Move &m : moves)
        total += m.debit - m.credit;
    card.set(Cards::Total, round2(total));
    // The moves are in date order, so the last one is the latest; a card without movements gets
    // its own creation day.
    card.set(Cards::LastMovement, SqlValue::date(moves.isEmpty() ? since : moves.last().date));

    // Custom fields, under the captions that referenceRows() gives them.
    for (int n = 1; n <= 10; ++n)
        card.set(Cards::fieldChar(n), QString());
    // Only real birth dates after 1900 get this field: ddMMyy followed by five digits, eleven
    // characters in all.
    if (birth.isValid() && birth.year() > 1900 && m_rnd.chance(0.4))
        card.set(Cards::fieldChar(1), birth.toString(QStringLiteral("ddMMyy")) + m_rnd.digits(5));
    if (m_rnd.chance(0.3)) {
        // Fourteen letters, so indices 0 to 13 cover exactly the string.
        static const QString letters = QStringLiteral("ΑΒΕΖΗΙΚΜΝΟΡΤΥΧ");
        card.set(Cards::fieldChar(2), QString(letters.at(m_rnd.between(0, 13))) +
                                          letters.at(m_rnd.between(0, 13)) + QLatin1Char(' ') +
                                          m_rnd.digits(6));
    }
    if (m_rnd.chance(0.15))
        card.set(Cards::fieldChar(3), m_rnd.pick(man ? m_female : m_male));
    for (int n = 1; n <= 6; ++n)
        card.set(Cards::fieldNum(n), 0.0);
    if (m_rnd.chance(0.2))
        card.set(Cards::fieldNum(1), m_rnd.between(1, 4) * 5.0);
    if (m_rnd.chance(0.3))
        card.set(Cards::fieldNum(2), double(m_rnd.between(0, 500)));
    // All four date fields get the card's creation day, and the second is then moved one year
    // later.
    for (int n = 1; n <= 4; ++n)
        card.set(Cards::fieldDate(n), SqlValue::date(since));
    card.set(Cards::fieldDate(2), SqlValue::date(since.addYears(1)));
    // Chances of yes for fields 1 to 3; fields 4 to 8 are always no.
    static const double yesChance[] = {0.3, 0.2, 0.05, 0, 0, 0, 0, 0};
    for (int n = 1; n <= 8; ++n)
        card.set(Cards::fieldYes(n), SqlValue::yesNo(m_rnd.chance(yesChance[n - 1])));
    // The guard keeps a field with no value list empty instead of indexing past m_valueLists.
    for (int n = 1; n <= 4; ++n)
        card.set(Cards::fieldCombo(n), n <= m_valueLists.size() && m_rnd.chance(0.4)
                                           ? m_rnd.pick(m_valueLists[n - 1])
                                           : QString());

    card.set(Cards::Comment,
             SqlValue::text(m_rnd.chance(0.1) ? m_rnd.pick(m_comments) : QString()));
    card.set(Cards::Notes, SqlValue::text(m_rnd.chance(0.1) ? note() : QString()));
    for (int n = 1; n <= 6; ++n)
        card.set(Cards::text(n), QString());
    if (m_rnd.chance(0.05))
        card.set(Cards::text(1), note());
    // 2% of cards get a stored photo; the rest get an empty byte array, not Null.
    if (m_rnd.chance(0.02)) {
        card.set(Cards::Photo, QVariant(m_rnd.pick(m_cardPhotos)));
        ++m_counts.photos;
    } else {
        card.set(Cards::Photo, QVariant(QByteArray("")));
    }
    card.set(Cards::OutlookEntryId, QString());

    brief.name = surname + QLatin1Char(' ') + first;
}

bool Run::setAppointment(Inserter &dates, const QString &contact, qint64 code)
{
    // The day falls anywhere from two years back to half a year ahead. The start is a half-hour
    // slot from 08:00 to 20:00 (24 × 1800 s is twelve hours).
    const QDate day = m_today.addDays(m_rnd.between(-kHistoryDays, kFutureDays));
    const QTime start = QTime(8, 0).addSecs(m_rnd.between(0, 24) * 1800);
    QTime end = start.addSecs(m_rnd.between(1, 3) * 1800);
    if (end < start)
        end = QTime(23, 59);
    // The reminder is half an hour before the start, except at 08:00, where it is the start
    // itself.
    const QTime remind = start.addSecs(start > QTime(8, 0) ? -1800 : 0);
    // The same drawn user is written as both the owner and the person who entered the appointment.
    const QString user = m_rnd.pick(m_users);
    dates.clear();
    dates.set(Dates::Contact, contact);
    dates.set(Dates::CodeCard, code);
    dates.set(Dates::Subject, m_rnd.pick(m_subjects));
    dates.set(Dates::Location, m_rnd.pick(m_places));
    dates.set(Dates::Day, SqlValue::date(day));
    dates.set(Dates::Start, SqlValue::time(start));
    dates.set(Dates::End, SqlValue::time(end));
    dates.set(Dates::Remind, SqlValue::time(remind));
    if (m_rnd.chance(0.2))
        dates.set(Dates::Notes, note());
    dates.set(Dates::User, user);
    dates.set(Dates::Entoleas, user);
    // Counted before exec; a failed exec fails the whole run, and run() then zeroes the counts.
    ++m_counts.appointments;
    return dates.exec();
}

bool Run::cardsAndTheirRows(QString *error)
{
    // The four statements are prepared once and reused for every card.
    Inserter card(m_db, Cards::Table, Cards::columns(), Cards::Code);
    Inserter history(m_db, History::Table, History::columns(), History::Aa);
    Inserter dates(m_db, Dates::Table, Dates::columns(), Dates::Aa);
    Inserter links(m_db, Links::Table, Links::columns(), Links::Aa);
    for (Inserter *i : {&card, &history, &dates, &links})
        if (!i->prepared())
            return fail(i->error(), error);

    const std::vector<int> moveCounts = spread(qint64(m_cards) * kMovementsPerCard, m_cards, m_rnd);
    const qint64 totalAppointments = qint64(m_cards) * kAppointmentsPerCard;
    // 90% of all appointments are spread over the cards, and the rest are written later with no
    // card. For example, 1000 cards give 2000 appointments: 1800 on cards and 200 without.
    const std::vector<int> appointmentCounts = spread(totalAppointments * 9 / 10, m_cards, m_rnd);
    const std::vector<int> linkCounts = spread(m_cards / kCardsPerLink, m_cards, m_rnd);
    const QString linkRoot = QDir::homePath() + QStringLiteral("/Έγγραφα/Πελάτες/");

    // Sized up front so that calls() can find each card's brief by its index.
    m_briefs.resize(size_t(m_cards));
    QList<Move> moves;
    for (int c = 0; c < m_cards; ++c) {
        const QDate since = dayBefore(kCardAgeDays);

        // The card's movements first, so that the card carries their balance and last date.
        moves.clear();
        // Offsets are drawn within the card's lifetime and sorted, so the movements come in date
        // order.
        const int span = int(since.daysTo(m_today));
        double balance = 0;
        std::vector<int> offsets(size_t(moveCounts[size_t(c)]));
        for (int &o : offsets)
            o = m_rnd.between(0, span);
        std::sort(offsets.begin(), offsets.end());
        for (const int o : offsets) {
            Move m;
            m.date = since.addDays(o);
            const double draw = m_rnd.real();
            // The amount is log-normal with a median near e^3.4, about 30. 70% of amounts are
            // rounded to halves and the rest to cents.
            const double amount = m_rnd.chance(0.7)
                                      ? std::round(std::exp(m_rnd.normal(3.4, 0.8)) * 2) / 2
                                      : round2(std::exp(m_rnd.normal(3.4, 0.8)));
            // With money owed, 35% of movements are payments of the whole balance (70%) or half of
            // it. Otherwise the movement is a charge up to a draw of 0.93, 5% of those half paid
            // on the same row, and above 0.93 a payment of the drawn amount.
            if (balance > 0 && draw < 0.35) {
                m.credit = m_rnd.chance(0.7) ? round2(balance) : round2(balance / 2);
                m.reason = m_rnd.pick(m_creditReasons);
            } else if (draw < 0.93) {
                m.debit = std::max(amount, 1.0);
                m.reason = m_rnd.pick(m_debitReasons);
                if (m_rnd.chance(0.05))
                    m.credit = round2(m.debit / 2);
            } else {
                m.credit = std::max(amount, 1.0);
                m.reason = m_rnd.pick(m_creditReasons);
            }
            // Rounded at every step so that the balance stays in cents.
            balance = round2(balance + m.debit - m.credit);
            moves << m;
        }

        CardBrief &brief = m_briefs[size_t(c)];
        fillCard(card, brief, since, moves);
        if (!card.exec())
            return fail(card.error(), error);
        // The card's code must be read before its history, appointments and links, which all refer
        // to it.
        brief.code = card.lastId();
        ++m_counts.cards;

        for (const Move &m : std::as_const(moves)) {
            history.clear();
            history.set(History::Reason, m.reason);
            // 40% of charges get an invoice number from the shared counter, so the numbers
            // increase through the whole file.
            const bool invoice = m.debit > 0 && m_rnd.chance(0.4);
            history.set(History::S1, invoice
                                         ? QStringLiteral("ΑΠΥ ") + QString::number(++m_invoiceNo)
                                         : QString());
            history.set(History::S2, QString());
            history.set(History::N1,
                        m.debit > 0 && m_rnd.chance(0.5) ? double(m_rnd.between(1, 5)) : 0.0);
            history.set(History::N2, 0.0);
            history.set(History::N3, 0.0);
            history.set(History::N4, 0.0);
            history.set(History::Notes, m_rnd.chance(0.05) ? note() : QString());
            history.set(History::Date, SqlValue::date(m.date));
            history.set(History::CodeCards, brief.code);
            history.set(History::Debit, m.debit);
            history.set(History::Credit, m.credit);
            // 0.2% of movements carry a photo; the rest get an empty byte array.
            if (m_rnd.chance(0.002)) {
                history.set(History::Photo, QVariant(m_rnd.pick(m_photos)));
                ++m_counts.photos;
            } else {
                history.set(History::Photo, QVariant(QByteArray("")));
            }
            if (!history.exec())
                return fail(history.error(), error);
            ++m_counts.movements;
        }

        for (int a = 0; a < appointmentCounts[size_t(c)]; ++a)
            if (!setAppointment(dates, brief.name, brief.code))
                return fail(dates.error(), error);

        for (int l = 0; l < linkCounts[size_t(c)]; ++l) {
            // One index picks both the file and its description; value() gives an empty
            // description if that list is shorter.
            const int kind = m_rnd.between(0, int(m_linkFiles.size()) - 1);
            links.clear();
            links.set(Links::CodeCards, brief.code);
            links.set(Links::Description, m_linkDescriptions.value(kind));
            links.set(Links::Link, linkRoot + brief.name + QLatin1Char('/') + m_linkFiles.at(kind));
            if (!links.exec())
                return fail(links.error(), error);
            ++m_counts.links;
        }
    }
    // The remainder is computed from the same integer division, so the two parts add up exactly: 7
    // cards give 14 appointments, 12 of them on cards and 2 without.
    return appointmentsWithoutCard(dates, totalAppointments - totalAppointments * 9 / 10, error);
}

bool Run::appointmentsWithoutCard(Inserter &dates, qint64 count, QString *error)
{
    // Code 0 marks an appointment with no card; the contact is a freshly drawn name.
    for (qint64 i = 0; i < count; ++i) {
        const auto &surname = m_rnd.pick(m_surnames);
        const bool man = m_rnd.chance(0.5);
        const QString contact = (man ? surname.first : surname.second) + QLatin1Char(' ') +
                                m_rnd.pick(man ? m_male : m_female);
        if (!setAppointment(dates, contact, 0))
            return fail(dates.error(), error);
    }
    return true;
}

bool Run::todos(QString *error)
{
    Inserter todo(m_db, ThinksToDo::Table, ThinksToDo::columns(), ThinksToDo::Aa);
    if (!todo.prepared())
        return fail(todo.error(), error);
    // For example, 60 cards give 3, raised to 5, and 1000 cards give 50.
    const int count = std::max(5, m_cards / kCardsPerTodo);
    for (int i = 0; i < count; ++i) {
        // The giver and the user are drawn separately, so they may differ.
        const QString giver = m_rnd.pick(m_users);
        todo.clear();
        todo.set(ThinksToDo::Subject, m_rnd.pick(m_todos));
        todo.set(ThinksToDo::Priority, QString::number(m_rnd.between(1, 5)));
        if (m_rnd.chance(0.3))
            todo.set(ThinksToDo::Notes, note());
        todo.set(ThinksToDo::User, m_rnd.pick(m_users));
        todo.set(ThinksToDo::Entoleas, giver);
        if (!todo.exec())
            return fail(todo.error(), error);
        ++m_counts.todos;
    }
    return true;
}

bool Run::calls(QString *error)
{
    Inserter call(m_db, Calls::Table, Calls::columns(), Calls::Aa);
    if (!call.prepared())
        return fail(call.error(), error);

    // Planned first and written in time order, so that the log's newest-first order by key
    // is also newest-first by time.
    const qint64 total = qint64(m_cards) * kCallsPerCard;
    // 80% of calls come from known cards, 5% are withheld and the rest are unknown numbers. For
    // example, 100 cards give 500 calls: 400 known, 25 withheld and 75 unknown.
    const qint64 known = total * 80 / 100;
    const qint64 withheld = total * 5 / 100;
    std::vector<PlannedCall> plan;
    plan.reserve(size_t(total));
    // Office hours of the last two years, up to this very minute.
    const qint64 latest = qint64(kHistoryDays) * 86400 + m_now.time().msecsSinceStartOfDay() / 1000;
    // Draws a day and a second between 08:00 and 21:59:59, and draws again when the result lies
    // after the present moment on today's day.
    const auto when = [this, latest] {
        for (;;) {
            const qint64 t = qint64(m_rnd.between(0, kHistoryDays)) * 86400 +
                             m_rnd.between(8 * 3600, 22 * 3600 - 1);
            if (t <= latest)
                return t;
        }
    };
    const std::vector<int> perCard = spread(known, m_cards, m_rnd);
    for (int c = 0; c < m_cards; ++c) {
        const CardBrief &brief = m_briefs[size_t(c)];
        std::vector<int> phones;
        for (int p = 0; p < 5; ++p)
            if (!brief.phones[size_t(p)].isEmpty())
                phones.push_back(p);
        for (int i = 0; i < perCard[size_t(c)]; ++i) {
            // A card with no telephone gets its calls as unknown numbers instead.
            if (phones.empty())
                plan.push_back({when(), -1, 0});
            else
                plan.push_back(
                    {when(), c, phones[size_t(m_rnd.between(0, int(phones.size()) - 1))]});
        }
    }
    // The calls still missing become withheld up to known + withheld calls in total, and unknown
    // numbers after that.
    while (qint64(plan.size()) < total)
        plan.push_back({when(), qint64(plan.size()) < known + withheld ? -2 : -1, 0});
    // Sorted by time, so keys are assigned in time order; calls with equal times may be written in
    // any order.
    std::sort(plan.begin(), plan.end(),
              [](const PlannedCall &a, const PlannedCall &b) { return a.when < b.when; });

    const QDate first = m_today.addDays(-kHistoryDays);
    for (const PlannedCall &p : plan) {
        call.clear();
        // The seconds split into a day offset from the first day and a time of day.
        call.set(Calls::Date, SqlValue::date(first.addDays(p.when / 86400)));
        call.set(Calls::Time, SqlValue::timeWithSeconds(QTime(0, 0).addSecs(int(p.when % 86400))));
        if (p.card >= 0) {
            const CardBrief &brief = m_briefs[size_t(p.card)];
            call.set(Calls::Name, brief.name);
            call.set(Calls::Phone, brief.phones[size_t(p.phone)]);
            call.set(Calls::CodeCard, brief.code);
        } else {
            call.set(Calls::Name, QString());
            // Withheld calls get this marker as their number; unknown ones get a mobile or a
            // landline with equal chance. Code 0 means no card.
            call.set(Calls::Phone, p.card == -2        ? QStringLiteral("ΑΠΟΚΡΥΨΗ")
                                   : m_rnd.chance(0.5) ? mobile()
                                                       : landline(m_rnd.pick(GS::cities())));
            call.set(Calls::CodeCard, QVariant(0));
        }
        if (!call.exec())
            return fail(call.error(), error);
        ++m_counts.calls;
    }
    return true;
}

bool Run::execute(QString *error)
{
    // 24 sample photos made from a seed drawn from the run's own engine. The card window's stored
    // form is computed once for all of them.
    m_photos = SamplePhotos::make(24, quint32(m_rnd.between(0, 1 << 30)));
    for (const QByteArray &photo : std::as_const(m_photos))
        m_cardPhotos << CardPhoto::toStored(photo);
    // The order matters: category codes and value lists before cards, name days before cards, and
    // the card briefs before calls.
    return referenceRows(error) && readNameDays(error) && cardsAndTheirRows(error) &&
           todos(error) && calls(error);
}

} // namespace

// A negative card count becomes 0, which still writes the reference rows, at least five to-dos and
// no calls.
Generator::Generator(QSqlDatabase db, int cards, QDateTime now, quint32 seed)
    : m_db(db)
    , m_cards(std::max(0, cards))
    , m_now(now)
    , m_seed(seed)
{
}

bool Generator::run(QString *error)
{
    // Counts are reset so that they describe only this run.
    m_counts = {};
    // Only this connection, only while generating: a crash leaves a file to throw away anyway.
    QSqlQuery pragma(m_db);
    // These settings are made on this connection only. A negative cache_size is in KiB, so -262144
    // asks for 256 MiB.
    pragma.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    pragma.exec(QStringLiteral("PRAGMA cache_size = -262144"));
    if (!m_db.transaction()) {
        if (error)
            *error = m_db.lastError().text();
        return false;
    }
    Run run(m_db, m_cards, m_now, m_seed, m_counts);
    // Run::execute has already written the error through fail(). Rolling back removes every row,
    // so the counts are zeroed to match.
    if (!run.execute(error)) {
        m_db.rollback();
        m_counts = {};
        return false;
    }
    // A failed commit reports its own error and is rolled back the same way.
    if (!m_db.commit()) {
        if (error)
            *error = m_db.lastError().text();
        m_db.rollback();
        m_counts = {};
        return false;
    }
    return true;
}
