#include "transfer/ContactSync.h"

#include "data/CardFields.h"
#include "data/Cards.h"
#include "data/SqlValue.h"
#include "kit/OffThread.h"
#include "platform/FileWrite.h"
#include "transfer/ContactsFolder.h"
#include "transfer/ContactsRecovery.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QUuid>
#include <limits>

namespace ContactSync {

namespace {

// Null stays Null, so an existing contact keeps that property.
std::optional<QString> textOf(const SyncStore::Card &card, const QString &column)
{
    const QVariant v = card.values.value(column);
    if (v.isNull())
        return std::nullopt;
    return v.toString();
}

QString textOrEmpty(const SyncStore::Card &card, const QString &column)
{
    return textOf(card, column).value_or(QString());
}

// The text columns a card and a contact share; their lengths are the card's.
struct Pair
{
    QString column;
    QString VCard::*field;
    bool onNewContact;
};

const QList<Pair> &pairs()
{
    static const QList<Pair> list{
        {Cards::FirstName, &VCard::firstName, true},
        {Cards::Surname, &VCard::lastName, true},
        {Cards::Profession, &VCard::title, true},
        {Cards::Company, &VCard::org, true},
        {Cards::Address, &VCard::homeStreet, true},
        {Cards::WorkAddress, &VCard::workStreet, true},
        {Cards::PostCode, &VCard::homePostCode, true},
        {Cards::City, &VCard::homeCity, true},
        {Cards::Area, &VCard::homeRegion, true},
        {Cards::Mobile, &VCard::mobile, true},
        {Cards::Phone1, &VCard::homePhone, true},
        {Cards::Phone2, &VCard::workPhone, true},
        {Cards::Phone3, &VCard::homePhone2, false},
        {Cards::Phone4, &VCard::workPhone2, false},
        {Cards::Fax, &VCard::homeFax, true},
        {Cards::Email, &VCard::email, true},
        {Cards::Url, &VCard::url, true},
    };
    return list;
}

QString cut(const QString &column, const QString &text)
{
    const CardFields::Field *field = CardFields::byColumn(column);
    return field && field->maxLength > 0 ? text.left(field->maxLength) : text;
}

// The card's birth date as a birthday: Null and the placeholder give none.
QDate birthdayOf(const SyncStore::Card &card)
{
    const QDate d = SqlValue::toDate(card.values.value(Cards::BirthDate));
    return d == QDate(1900, 1, 1) ? QDate() : d;
}

Store::Result<std::optional<QString>> category(const QSqlDatabase &db, const SyncStore::Card &card)
{
    using R = std::optional<QString>;
    if (card.category.isNull())
        return Store::success(R{});
    const auto d = SyncStore::categoryDescription(db, card.category);
    if (!d.ok())
        return Store::failure<R>(d.error);
    return Store::success(d.value ? R{*d.value} : R{});
}

// A column's value as the sync compares it: a text with Null as empty, the birth date as
// yyyy-MM-dd, empty for none and for the placeholder.
QString comparable(const QString &column, const QVariant &v)
{
    if (column == Cards::BirthDate) {
        const QDate d = SqlValue::toDate(v);
        return !d.isValid() || d == QDate(1900, 1, 1) ? QString() : d.toString(Qt::ISODate);
    }
    return SqlValue::toText(v);
}

void setField(VCard &contact, const QString &column, const QVariant &value)
{
    if (column == Cards::BirthDate) {
        contact.birthday = SqlValue::toDate(value);
        contact.birthdayWithoutYear = false;
        return;
    }
    for (const Pair &p : pairs())
        if (p.column == column)
            contact.*p.field = SqlValue::toText(value);
}

// Whether a card's values and a contact's are most likely one person's: at least two values
// equal and more equal than differing, counting only values either side holds.
bool mostlyAlike(const QVariantMap &card, const QVariantMap &contact)
{
    int same = 0;
    int differ = 0;
    for (const QString &column : SyncStore::columns()) {
        const QString mine = comparable(column, card.value(column));
        const QString theirs = comparable(column, contact.value(column));
        if (mine.isEmpty() && theirs.isEmpty())
            continue;
        ++(mine == theirs ? same : differ);
    }
    return same >= 2 && same > differ;
}

// A field both sides changed, for the closing message: whose, which, and the contact's value.
QString conflictText(const QString &who, const QString &column, const QString &theirs)
{
    const CardFields::Field *field = CardFields::byColumn(column);
    const QString caption = field && !field->caption.isEmpty() ? field->caption : column;
    return who + QStringLiteral(", ") + caption + QStringLiteral(": «") + theirs +
           QStringLiteral("»");
}

QString nameOf(const VCard &contact)
{
    return (contact.lastName + QLatin1Char(' ') + contact.firstName).simplified();
}

// The contact as the export leaves it: the fields the card changed since it and the contact last
// agreed (every field that differs, when they never did), never an empty one, so an emptied box
// leaves the contact's value; the category only where the user picked another since, or the
// contact has none. A field both changed takes the card's value, and the contact's is named.
struct Outgoing
{
    VCard contact;
    bool changed = false;
    QStringList conflicts;
};

// A card's two home (or work) phones against the contact's: a contact keeps its phones of a
// kind unordered, so the first it holds is read as the first phone whichever the card wrote.
bool samePhones(const QVariantMap &mine, const QVariantMap &theirs, const QString &first,
                const QString &second)
{
    const auto numbers = [&first, &second](const QVariantMap &values) {
        QStringList out;
        for (const QString &column : {first, second})
            if (const QString n = comparable(column, values.value(column)); !n.isEmpty())
                out << n;
        out.sort();
        return out;
    };
    return numbers(mine) == numbers(theirs);
}

Outgoing outgoing(const VCard &found, const SyncStore::Card &card,
                  const std::optional<QString> &category)
{
    Outgoing out{found, false, {}};
    const QVariantMap theirs = toCard(found, card.values.value(Cards::BirthDate));
    const bool based = card.base.has_value();
    const bool homePhones = samePhones(card.values, theirs, Cards::Phone1, Cards::Phone3);
    const bool workPhones = samePhones(card.values, theirs, Cards::Phone2, Cards::Phone4);
    for (const QString &column : SyncStore::columns()) {
        if ((homePhones && (column == Cards::Phone1 || column == Cards::Phone3)) ||
            (workPhones && (column == Cards::Phone2 || column == Cards::Phone4)))
            continue;
        const QString mine = comparable(column, card.values.value(column));
        const QString was = based ? comparable(column, card.base->values.value(column)) : QString();
        const QString now = comparable(column, theirs.value(column));
        if (mine.isEmpty() || mine == now || (based && mine == was))
            continue;
        setField(out.contact, column, card.values.value(column));
        out.changed = true;
        if (based && now != was)
            out.conflicts << conflictText(nameOf(found), column, now);
    }
    const QString picked = category ? category->trimmed() : QString();
    const QVariant before = based ? card.base->category : QVariant();
    const bool pickedAnother = !before.isNull() && !card.category.isNull() &&
                               before.toLongLong() != card.category.toLongLong();
    if (!picked.isEmpty() && !found.categories.contains(picked) &&
        (found.categories.isEmpty() || pickedAnother)) {
        out.contact.categories = QStringList{picked};
        out.changed = true;
    }
    return out;
}

// What the card and its contact agree on after a run: each field where they hold the same,
// every field when they never agreed before, and what they last agreed where they still differ.
SyncStore::Base agreed(const SyncStore::Card &card, const QVariantMap &cardValues,
                       const QVariantMap &contactValues, const QVariant &category)
{
    SyncStore::Base out;
    out.category = category;
    for (const QString &column : SyncStore::columns()) {
        const QString theirs = comparable(column, contactValues.value(column));
        const bool same = theirs == comparable(column, cardValues.value(column));
        out.values.insert(column, same || !card.base
                                      ? theirs
                                      : comparable(column, card.base->values.value(column)));
    }
    return out;
}

} // namespace

QVariantMap toCard(const VCard &contact, const QVariant &storedBirthDate)
{
    QVariantMap out;
    for (const Pair &p : pairs())
        out.insert(p.column, SqlValue::text(cut(p.column, contact.*p.field)));
    if (!contact.birthdayWithoutYear) {
        out.insert(Cards::BirthDate, SqlValue::date(contact.birthday));
        return out;
    }
    const QDate stored = SqlValue::toDate(storedBirthDate);
    const QDate withYear(stored.year(), contact.birthday.month(), contact.birthday.day());
    out.insert(Cards::BirthDate,
               stored.isValid() && stored != QDate(1900, 1, 1) && withYear.isValid()
                   ? SqlValue::date(withYear)
                   : storedBirthDate);
    return out;
}

VCard newContact(const SyncStore::Card &card, const std::optional<QString> &category)
{
    VCard c;
    for (const Pair &p : pairs())
        if (p.onNewContact)
            c.*p.field = textOrEmpty(card, p.column);
    c.birthday = birthdayOf(card);
    if (const QString picked = category ? category->trimmed() : QString(); !picked.isEmpty())
        c.categories = QStringList{picked};
    return c;
}

VCard updatedContact(VCard contact, const SyncStore::Card &card,
                     const std::optional<QString> &category)
{
    return outgoing(contact, card, category).contact;
}

int percent(qint64 done, qint64 total)
{
    if (total <= 0)
        return 100;
    const qint64 scaled = done * 100;
    qint64 q = scaled / total;
    const qint64 twice = 2 * (scaled % total);
    if (twice > total || (twice == total && q % 2 != 0))
        ++q;
    return static_cast<int>(q);
}

namespace {

const QString Reading = QStringLiteral("Ανάγνωση του φακέλου των επαφών");

// The folder's files as they are found and read, under their heading.
ContactsFolder::Progress reading(const Progress &progress)
{
    if (!progress)
        return {};
    return [&progress](qint64 done, qint64 total) { return progress(done, total, Reading); };
}

bool goOn(const Progress &progress, qint64 done, qint64 total, const QString &heading)
{
    return !progress || progress(done, total, heading);
}

const QString Recovering = QStringLiteral("Ολοκλήρωση μιας εξαγωγής που είχε διακοπεί");

// What an export killed after its commit left to do, done before anything else; told, never
// stopped (it finishes what the cards already say).
Store::Result<qint64> recover(const QSqlDatabase &db, const Progress &progress)
{
    return ContactsRecovery::finish(db, [&progress](qint64 done, qint64 total) {
        (void)goOn(progress, done, total, Recovering);
        return true;
    });
}

Store::Result<Counts> stopped()
{
    return Store::failure<Counts>(ContactsFolder::stoppedText());
}

void noteProblems(Counts &counts, const ContactsFolder &contacts)
{
    counts.skipped = contacts.skippedNonContacts();
    for (const ContactsFolder::Problem &p : contacts.problems())
        counts.unreadFiles << QFileInfo(p.path).fileName() + QStringLiteral(": ") + p.why;
    for (const ContactsFolder::Problem &p : contacts.cutShort())
        counts.cutShort << QFileInfo(p.path).fileName() + QStringLiteral(": ") + p.why;
}

// At most a few names, then how many more.
QString names(const QStringList &list)
{
    const int shown = 5;
    QString out = list.mid(0, shown).join(QStringLiteral(", "));
    if (list.size() > shown)
        out += QStringLiteral(" και %1 ακόμη").arg(list.size() - shown);
    return out;
}

} // namespace

QString summary(const Counts &c)
{
    QStringList lines;
    // A line of a list: its count, then its first names.
    const auto listed = [&lines](const QString &text, const QStringList &list) {
        if (!list.isEmpty())
            lines << text.arg(list.size()).arg(names(list));
    };
    // A line of a count, when there is any.
    const auto counted = [&lines](const QString &text, qint64 count) {
        if (count > 0)
            lines << text.arg(count);
    };
    counted(QStringLiteral("Παραλείφθηκαν %1 στοιχεία που δεν είναι επαφές (ομάδες, λίστες "
                           "διανομής)."),
            c.skipped);
    listed(QStringLiteral("Δεν διαβάστηκαν και έμειναν όπως ήταν %1 αρχεία: %2."), c.unreadFiles);
    listed(QStringLiteral("Από %1 αρχεία που τελειώνουν στη μέση μιας επαφής διαβάστηκαν οι "
                          "ολόκληρες επαφές· η κομμένη μένει στο αρχείο όπως ήταν: %2."),
           c.cutShort);
    counted(QStringLiteral("Δεν εξήχθησαν %1 καρτέλες, γιατί η επαφή τους βρίσκεται σε αρχείο "
                           "που δεν διαβάστηκε."),
            c.leftAlone);
    listed(QStringLiteral("Δεν ενημερώθηκαν %1 αρχεία, γιατί θα ξεπερνούσαν το όριο μεγέθους: %2."),
           c.tooLarge);
    listed(QStringLiteral("Σε %1 πεδία άλλαξαν από τον προηγούμενο συγχρονισμό και η καρτέλα και "
                          "η επαφή· κρατήθηκε η τιμή της καρτέλας. Η επαφή είχε: %2."),
           c.conflicts);
    listed(QStringLiteral("Δεν ήταν βέβαιο αν είναι το ίδιο πρόσωπο, γι' αυτό δεν ενώθηκαν· "
                          "ελέγξτε τα %1 ζεύγη: %2."),
           c.undecided);
    counted(QStringLiteral("Δεν έγιναν ξανά καρτέλες από %1 επαφές, γιατί οι καρτέλες τους "
                           "διαγράφηκαν· η επόμενη εξαγωγή τις διαγράφει από τον φάκελο."),
            c.awaitingRemoval);
    counted(QStringLiteral("Δεν γράφτηκαν ξανά %1 επαφές που διαγράφηκαν από τον φάκελο· οι "
                           "καρτέλες τους μένουν. Μια καρτέλα που θα αλλάξετε παίρνει ξανά "
                           "επαφή στην επόμενη εξαγωγή."),
            c.deletedThere);
    listed(QStringLiteral("Η καρτέλα δεν κρατά γενέθλια χωρίς έτος· σε %1 επαφές μένουν μόνο στην "
                          "επαφή: %2."),
           c.yearless);
    return lines.join(QLatin1Char('\n'));
}

qint64 notExported(const Counts &counts)
{
    return counts.leftAlone + counts.tooLargeCards;
}

QString finishingHeading()
{
    return QStringLiteral("Τοποθέτηση των αρχείων των επαφών");
}

Store::Result<Counts> importContacts(const QSqlDatabase &db, const QString &folder,
                                     const Progress &progress, const PointOfNoReturn &lastStop)
{
    if (const auto recovered = recover(db, progress); !recovered.ok())
        return Store::failure<Counts>(recovered.error);
    Store::Transaction t(db, Store::Transaction::Lock::Immediate);
    if (!t.open())
        return Store::failure<Counts>(t.error());
    // Read once: a look-up per contact would scan the cards for each one.
    auto links = SyncStore::linkedCards(db);
    if (!links.ok())
        return Store::failure<Counts>(links.error);
    // The contacts of cards deleted since the last export wait for it to remove them: never
    // made into cards again, whatever became of an export in between.
    const auto queue = SyncStore::queue(db);
    if (!queue.ok())
        return Store::failure<Counts>(queue.error);
    const QSet<QString> queued(queue.value->cbegin(), queue.value->cend());
    // The links to contacts without a UID, by their file, for those another program changed.
    QHash<QString, QStringList> looseLinks;
    for (auto it = links.value->cbegin(); it != links.value->cend(); ++it)
        if (const QString part = ContactsFolder::filePart(it.key()); !part.isEmpty())
            looseLinks[part] << it.key();
    for (const QString &link : queued)
        if (const QString part = ContactsFolder::filePart(link); !part.isEmpty())
            looseLinks[part] << link;
    // A hundred thousand links take some 0.1 s to free: not before a stopped run ends.
    const auto freed =
        qScopeGuard([&] { OffThread::letGo(std::move(*links.value), std::move(looseLinks)); });
    Counts counts;
    QString failed;
    const auto noteYearless = [&counts](const VCard &contact, const QVariantMap &values) {
        if (contact.birthdayWithoutYear &&
            comparable(Cards::BirthDate, values.value(Cards::BirthDate)).isEmpty())
            counts.yearless << nameOf(contact);
    };
    // A linked card takes what the contact changed since they last agreed; a field both changed
    // keeps the card's value, and the contact's is named.
    const auto updateOne = [&](const VCard &contact, qint64 code, const QString &key) -> QString {
        const auto found = SyncStore::card(db, code);
        if (!found.ok() || !found.value)
            return found.error;
        const SyncStore::Card &card = *found.value;
        const QVariantMap theirs = toCard(contact, card.values.value(Cards::BirthDate));
        const bool homePhones = samePhones(card.values, theirs, Cards::Phone1, Cards::Phone3);
        const bool workPhones = samePhones(card.values, theirs, Cards::Phone2, Cards::Phone4);
        QVariantMap values;
        for (const QString &column : SyncStore::columns()) {
            if ((homePhones && (column == Cards::Phone1 || column == Cards::Phone3)) ||
                (workPhones && (column == Cards::Phone2 || column == Cards::Phone4))) {
                values.insert(column, card.values.value(column));
                continue;
            }
            const QString now = comparable(column, theirs.value(column));
            const QString mine = comparable(column, card.values.value(column));
            const QString was =
                card.base ? comparable(column, card.base->values.value(column)) : QString();
            const bool take = !card.base || (now != was && (mine == was || mine == now));
            values.insert(column, take ? theirs.value(column) : card.values.value(column));
            if (card.base && now != was && mine != was && mine != now)
                counts.conflicts << conflictText(nameOf(contact), column, now);
        }
        noteYearless(contact, values);
        if (const auto done = SyncStore::updateCard(db, code, values, key); !done.ok())
            return done.error;
        const auto kept = SyncStore::setBase(
            db, code, key,
            agreed(card, values, theirs, card.base ? card.base->category : card.category));
        if (!kept.ok())
            return kept.error;
        ++counts.updated;
        return {};
    };
    const auto addOne = [&](const VCard &contact, const QString &key) -> QString {
        const QVariantMap values = toCard(contact);
        noteYearless(contact, values);
        const auto done = SyncStore::insertCard(db, values, key);
        if (!done.ok())
            return done.error;
        links.value->insert(key, *done.value);
        SyncStore::Card card;
        const auto kept =
            SyncStore::setBase(db, *done.value, key, agreed(card, values, values, {}));
        if (!kept.ok())
            return kept.error;
        ++counts.added;
        return {};
    };
    // A contact without a UID another program renamed (its key no longer found, and no other
    // contact of its name) is its card's when most values they share are equal and no other
    // card or contact of the file is as close; a pair the run cannot tell is named.
    const auto matchRenamed = [&](const QList<VCard> &cards, const QStringList &keys,
                                  const QStringList &left,
                                  QHash<qsizetype, QString> &adopted) -> QString {
        QList<QVariantMap> were;
        QStringList names;
        for (const QString &link : left) {
            const auto found = SyncStore::card(db, links.value->value(link));
            if (!found.ok())
                return found.error;
            QVariantMap values;
            for (const QString &column : SyncStore::columns())
                values.insert(column,
                              found.value && found.value->base
                                  ? found.value->base->values.value(column)
                                  : QVariant(comparable(
                                        column, found.value ? found.value->values.value(column)
                                                            : QVariant())));
            were << values;
            names << (values.value(Cards::Surname).toString() + QLatin1Char(' ') +
                      values.value(Cards::FirstName).toString())
                         .simplified();
        }
        QHash<qsizetype, QList<qsizetype>> byContact;
        QList<int> byLink(left.size(), 0);
        for (qsizetype i = 0; i < cards.size(); ++i) {
            const QString &key = keys.at(i);
            if (key.isEmpty() || ContactsFolder::filePart(key).isEmpty() ||
                links.value->contains(key) || queued.contains(key) || adopted.contains(i))
                continue;
            const QVariantMap theirs = toCard(cards.at(i));
            for (qsizetype j = 0; j < left.size(); ++j) {
                if (!mostlyAlike(were.at(j), theirs))
                    continue;
                byContact[i] << j;
                ++byLink[j];
            }
        }
        for (auto it = byContact.cbegin(); it != byContact.cend(); ++it) {
            if (it->size() == 1 && byLink.at(it->first()) == 1) {
                adopted.insert(it.key(), left.at(it->first()));
                continue;
            }
            for (const qsizetype j : *it)
                counts.undecided
                    << QStringLiteral("«%1» και «%2»").arg(names.at(j), nameOf(cards.at(it.key())));
        }
        return {};
    };
    // A contact no card is linked to becomes a card, unless a card no contact is linked to has
    // its name and every value of it: both were added, on either side, as the same person.
    const auto addOrJoin = [&](const VCard &contact, const QString &key) -> QString {
        const QVariantMap theirs = toCard(contact);
        const auto named = SyncStore::unlinkedNamed(db, theirs.value(Cards::Surname),
                                                    theirs.value(Cards::FirstName));
        if (!named.ok())
            return named.error;
        QList<qint64> same;
        for (const qint64 code : *named.value) {
            const auto found = SyncStore::card(db, code);
            if (!found.ok())
                return found.error;
            bool equal = found.value.has_value();
            for (const QString &column : SyncStore::columns())
                equal = equal && comparable(column, found.value->values.value(column)) ==
                                     comparable(column, theirs.value(column));
            if (equal)
                same << code;
        }
        if (same.size() == 1) {
            links.value->insert(key, same.first());
            return updateOne(contact, same.first(), key);
        }
        if (same.size() > 1)
            counts.undecided
                << QStringLiteral("«%1» (%2 καρτέλες)").arg(nameOf(contact)).arg(same.size());
        return addOne(contact, key);
    };
    // A file at a time, once the files are found: the folder is never held whole.
    ContactsFolder contacts(folder);
    const auto read = contacts.read(
        [&progress](qint64 done, qint64 total) {
            return goOn(progress, done, total,
                        total > 0 ? QStringLiteral("Εισαγωγή των επαφών") : Reading);
        },
        [&](const QList<VCard> &cards, const QStringList &keys) {
            // Contacts without a UID whose values changed elsewhere find their cards by name.
            QHash<qsizetype, QString> adopted;
            QString part;
            for (const QString &k : keys)
                if (part.isEmpty())
                    part = ContactsFolder::filePart(k);
            if (const auto loose = looseLinks.constFind(part); loose != looseLinks.cend()) {
                QStringList dangling;
                for (const QString &link : *loose)
                    if (!keys.contains(link))
                        dangling << link;
                for (const auto &[link, index] :
                     ContactsFolder::adoptable(keys, dangling, [&](const QString &k) {
                         return links.value->contains(k) || queued.contains(k);
                     }))
                    adopted.insert(index, link);
                // Those renamed too: by what they still share with their cards.
                QStringList left;
                for (const QString &link : std::as_const(dangling))
                    if (links.value->contains(link) && !adopted.values().contains(link))
                        left << link;
                if (!left.isEmpty())
                    failed = matchRenamed(cards, keys, left, adopted);
            }
            for (qsizetype i = 0; i < cards.size() && failed.isEmpty(); ++i) {
                const QString key = keys.at(i).left(255);
                if (key.isEmpty())
                    continue;
                const QString link = adopted.value(i, key);
                if (const auto code = links.value->constFind(link);
                    code != links.value->constEnd()) {
                    const qint64 found = *code;
                    if (link != key) {
                        links.value->remove(link);
                        links.value->insert(key, found);
                    }
                    failed = updateOne(cards.at(i), found, key);
                } else if (queued.contains(link) || queued.contains(key)) {
                    ++counts.awaitingRemoval;
                } else {
                    failed = addOrJoin(cards.at(i), key);
                }
            }
            return failed.isEmpty();
        });
    if (!failed.isEmpty())
        return Store::failure<Counts>(failed);
    if (!read.ok())
        return Store::failure<Counts>(read.error);
    noteProblems(counts, contacts);
    if (lastStop && !lastStop())
        return stopped();
    if (!t.commit())
        return Store::failure<Counts>(t.error());
    return Store::success(counts);
}

namespace {

// How many cards an export reads at once.
constexpr int CardsABatch = 256;

// Whether the card holds what it and its contact last agreed on under its link.
bool unchangedSince(const SyncStore::Card &card)
{
    if (!card.base || card.link.isEmpty())
        return false;
    for (const QString &column : SyncStore::columns())
        if (comparable(column, card.values.value(column)) !=
            comparable(column, card.base->values.value(column)))
            return false;
    return card.base->category.isNull() || card.category.isNull() ||
           card.base->category.toLongLong() == card.category.toLongLong();
}

// One card's pass: its contact updated, a new one made, or left alone; then what the card and
// the contact agree on is kept.
QString exportCard(SyncStore::Pending &pending, ContactsFolder &contacts,
                   const SyncStore::Card &card, const std::optional<QString> &cat, Counts &counts)
{
    const auto found = contacts.contact(card.link);
    if (!found.ok())
        return found.error;
    const QVariant birth = card.values.value(Cards::BirthDate);
    QString link = card.link;
    VCard written;
    if (found.value) {
        Outgoing out = outgoing(*found.value, card, cat);
        // Changed as the import reads it back, or not at all: blanks, breaks and trimming
        // that the file cannot hold rewrite nothing.
        const std::optional<VCard> back =
            out.changed ? VCard::parse(out.contact.write()) : std::nullopt;
        if (!back || back->sameMapped(*found.value)) {
            ++counts.unchanged;
            written = *found.value;
            link = contacts.currentKey(card.link);
        } else {
            VCard &updated = out.contact;
            // Written anyway, so a contact found by its content gets a UID of its own.
            if (updated.uid.isEmpty())
                updated.uid = QStringLiteral("urn:uuid:") +
                              QUuid::createUuid().toString(QUuid::WithoutBraces);
            if (contacts.replace(card.link, updated) == ContactsFolder::Replaced::TooLarge) {
                if (const QString name = contacts.fileName(card.link);
                    !counts.tooLarge.contains(name))
                    counts.tooLarge << name;
                ++counts.tooLargeCards;
                return {};
            }
            counts.conflicts += out.conflicts;
            written = *back;
            link = updated.uid;
            ++counts.updated;
        }
    } else if (!card.link.isEmpty() && contacts.mayHold(card.link)) {
        // Its contact may be in a file we could not read: a second one would double it.
        ++counts.leftAlone;
        return {};
    } else if (unchangedSince(card)) {
        // Its contact was deleted in the folder since they last agreed, and the card has
        // nothing new to give it: the deletion stands.
        ++counts.deletedThere;
        return {};
    } else {
        const VCard made = newContact(card, cat);
        const auto uid = contacts.create(made);
        if (!uid.ok())
            return uid.error;
        written = VCard::parse(made.write()).value_or(made);
        link = *uid.value;
        ++counts.added;
    }
    if (link != card.link)
        if (const auto linked = pending.setLink(card.code, link); !linked.ok())
            return linked.error;
    const SyncStore::Base now = agreed(card, card.values, toCard(written, birth), card.category);
    if (card.base && link == card.link && now.values == card.base->values &&
        now.category == card.base->category)
        return {};
    if (const auto kept = pending.setBase(card.code, link, now); !kept.ok())
        return kept.error;
    return {};
}

// The card pass and the queue pass over the database and the folder, whose changed files are
// staged as their last card is done, and the cards' changes kept pending; the caller writes
// them and commits.
Store::Result<Counts> exportInto(const QSqlDatabase &db, SyncStore::Pending &pending,
                                 ContactsFolder &contacts, const Progress &progress)
{
    Counts counts;
    // Which files the cards and the queue will use, so that each is read once and staged once.
    const auto links = SyncStore::links(db);
    if (!links.ok())
        return Store::failure<Counts>(links.error);
    const auto queued = SyncStore::queue(db);
    if (!queued.ok())
        return Store::failure<Counts>(queued.error);
    // Contacts without a UID that another program changed are found by their links too.
    contacts.adopt(*links.value + *queued.value);
    for (const QString &link : *links.value)
        contacts.expect(link);
    for (const QString &link : *queued.value)
        contacts.expect(link);
    const qint64 total = links.value->size();
    qint64 i = 0;
    // Each category is looked up once a run.
    QHash<QString, std::optional<QString>> descriptions;
    for (qint64 after = std::numeric_limits<qint64>::min();;) {
        const auto cards = SyncStore::cardsAfter(db, after, CardsABatch);
        if (!cards.ok())
            return Store::failure<Counts>(cards.error);
        if (cards.value->isEmpty())
            break;
        for (const SyncStore::Card &card : *cards.value) {
            after = card.code;
            const QString key = card.category.isNull() ? QString() : card.category.toString();
            if (!descriptions.contains(key)) {
                const auto looked = category(db, card);
                if (!looked.ok())
                    return Store::failure<Counts>(looked.error);
                descriptions.insert(key, *looked.value);
            }
            if (!goOn(progress, ++i, total, QStringLiteral("Εξαγωγή των καρτελών")))
                return stopped();
            QString error = exportCard(pending, contacts, card, descriptions.value(key), counts);
            if (error.isEmpty())
                error = contacts.release(card.link);
            if (!error.isEmpty())
                return Store::failure<Counts>(error);
        }
    }
    i = 0;
    for (const QString &link : *queued.value) {
        const auto removed = contacts.remove(link);
        if (!removed.ok())
            return Store::failure<Counts>(removed.error);
        if (*removed.value)
            ++counts.removed;
        if (const QString error = contacts.release(link); !error.isEmpty())
            return Store::failure<Counts>(error);
        if (!goOn(progress, ++i, queued.value->size(),
                  QStringLiteral("Διαγραφή των επαφών των διαγραμμένων καρτελών")))
            return stopped();
    }
    return Store::success(counts);
}

} // namespace

Store::Result<Counts> exportCards(const QSqlDatabase &db, const QString &folder,
                                  const Progress &progress, const PointOfNoReturn &lastStop)
{
    if (const auto recovered = recover(db, progress); !recovered.ok())
        return Store::failure<Counts>(recovered.error);
    ContactsFolder contacts(folder);
    if (const auto scanned = contacts.scan(reading(progress)); !scanned.ok())
        return Store::failure<Counts>(scanned.error);
    // The cards' links and what they agree on reach the data file only past the point of no
    // return: a Cancel before finds nothing there to undo.
    SyncStore::Pending pending(db);
    if (!pending.error().isEmpty())
        return Store::failure<Counts>(pending.error());
    Store::Transaction t(db, Store::Transaction::Lock::Immediate);
    if (!t.open())
        return Store::failure<Counts>(t.error());
    // Every file is written under a temporary name first; they go into place only once the
    // database has kept the links to them and the record of what is left to do, so a failure
    // or a power cut before that leaves the folder as it was, and one after it is finished by
    // the next run.
    auto result = exportInto(db, pending, contacts, progress);
    if (!result.ok())
        return result;
    // The slow part (every file synced to the disk) while a Cancel still leaves all as it was.
    const auto steps = contacts.seal([&progress](qint64 done, qint64 total) {
        return goOn(progress, done, total, QStringLiteral("Αποθήκευση των αρχείων των επαφών"));
    });
    if (!steps.ok())
        return Store::failure<Counts>(steps.error);
    if (lastStop && !lastStop())
        return stopped();
    // From here the run goes to its end: what it does is told, never stopped.
    const QString owner = FileWrite::ownMark();
    if (const auto recorded = ContactsRecovery::record(
            db, owner, *steps.value,
            [&progress](qint64 done, qint64 total) {
                (void)goOn(progress, done, total, QStringLiteral("Καταγραφή των αλλαγών"));
                return true;
            });
        !recorded.ok())
        return Store::failure<Counts>(recorded.error);
    if (const auto applied = pending.apply(); !applied.ok())
        return Store::failure<Counts>(applied.error);
    if (const auto emptied = SyncStore::emptyQueue(db); !emptied.ok())
        return Store::failure<Counts>(emptied.error);
    if (const auto dropped = SyncStore::dropOrphanBases(db); !dropped.ok())
        return Store::failure<Counts>(dropped.error);
    if (!t.commit())
        return Store::failure<Counts>(t.error());
    const QString heading = finishingHeading();
    const QStringList failed = contacts.commit([&progress, &heading](qint64 done, qint64 total) {
        (void)goOn(progress, done, total, heading);
    });
    // A failure keeps the record: the next run tries the rest again.
    if (!failed.isEmpty())
        return Store::failure<Counts>(failed.join(QLatin1Char('\n')));
    if (const auto forgot = ContactsRecovery::forget(db, owner); !forgot.ok())
        return Store::failure<Counts>(forgot.error);
    noteProblems(*result.value, contacts);
    return result;
}

} // namespace ContactSync
