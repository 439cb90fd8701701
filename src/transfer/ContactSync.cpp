#include "transfer/ContactSync.h"

#include "data/Cards.h"
#include "data/SqlValue.h"
#include "transfer/ContactsFolder.h"

#include <QFile>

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

// The text columns a card and a contact share, with their lengths into the card.
struct Pair
{
    QString column;
    QString VCard::*field;
    int length;
    bool onNewContact;
};

const QList<Pair> &pairs()
{
    static const QList<Pair> list{
        {Cards::FirstName, &VCard::firstName, 30, true},
        {Cards::Surname, &VCard::lastName, 30, true},
        {Cards::Profession, &VCard::title, 30, true},
        {Cards::Company, &VCard::org, 30, true},
        {Cards::Address, &VCard::homeStreet, 30, true},
        {Cards::WorkAddress, &VCard::workStreet, 30, true},
        {Cards::PostCode, &VCard::homePostCode, 10, true},
        {Cards::City, &VCard::homeCity, 30, true},
        {Cards::Area, &VCard::homeRegion, 30, true},
        {Cards::Mobile, &VCard::mobile, 30, true},
        {Cards::Phone1, &VCard::homePhone, 30, true},
        {Cards::Phone2, &VCard::workPhone, 30, true},
        {Cards::Phone3, &VCard::homePhone2, 30, false},
        {Cards::Phone4, &VCard::workPhone2, 30, false},
        {Cards::Fax, &VCard::homeFax, 30, true},
        {Cards::Email, &VCard::email, 40, true},
        {Cards::Url, &VCard::url, 40, true},
    };
    return list;
}

void setCategory(VCard &contact, const std::optional<QString> &category)
{
    if (category && !category->isEmpty())
        contact.categories = QStringList{*category};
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

} // namespace

QVariantMap toCard(const VCard &contact)
{
    QVariantMap out;
    for (const Pair &p : pairs())
        out.insert(p.column, SqlValue::text((contact.*p.field).left(p.length)));
    out.insert(Cards::BirthDate, SqlValue::date(contact.birthday));
    return out;
}

VCard newContact(const SyncStore::Card &card, const std::optional<QString> &category)
{
    VCard c;
    for (const Pair &p : pairs())
        if (p.onNewContact)
            c.*p.field = textOrEmpty(card, p.column);
    c.birthday = SqlValue::toDate(card.values.value(Cards::BirthDate));
    setCategory(c, category);
    return c;
}

VCard updatedContact(VCard contact, const SyncStore::Card &card,
                     const std::optional<QString> &category)
{
    for (const Pair &p : pairs())
        if (const auto t = textOf(card, p.column))
            contact.*p.field = *t;
    if (const QVariant b = card.values.value(Cards::BirthDate); !b.isNull())
        contact.birthday = SqlValue::toDate(b);
    setCategory(contact, category);
    return contact;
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

Store::Result<Counts> importContacts(const QSqlDatabase &db, const QString &folder,
                                     const Progress &progress)
{
    ContactsFolder contacts(folder);
    if (const auto scanned = contacts.scan(); !scanned.ok())
        return Store::failure<Counts>(scanned.error);
    Counts counts;
    counts.skipped = contacts.skippedNonContacts();
    counts.malformed = contacts.malformed().size() + contacts.unreadable().size();
    Store::Transaction t(db, Store::Transaction::Lock::Immediate);
    if (!t.open())
        return Store::failure<Counts>(t.error());
    // Read once: a look-up per contact would scan the cards for each one.
    auto links = SyncStore::linkedCards(db);
    if (!links.ok())
        return Store::failure<Counts>(links.error);
    for (const ContactsFolder::Folder &f : contacts.folders()) {
        const qint64 total = f.contacts.size();
        qint64 i = 0;
        for (const ContactsFolder::Entry &e : f.contacts) {
            if (progress)
                progress(percent(++i, total));
            // A contact with no UID cannot be found again, so it is not brought in.
            if (e.card.uid.isEmpty()) {
                ++counts.skipped;
                continue;
            }
            const QString link = e.card.uid.left(255);
            const QVariantMap values = toCard(e.card);
            if (const auto code = links.value->constFind(link); code != links.value->constEnd()) {
                const auto done = SyncStore::updateCard(db, *code, values, link);
                if (!done.ok())
                    return Store::failure<Counts>(done.error);
                ++counts.updated;
            } else {
                const auto done = SyncStore::insertCard(db, values, link);
                if (!done.ok())
                    return Store::failure<Counts>(done.error);
                links.value->insert(link, *done.value);
                ++counts.added;
            }
        }
    }
    if (!t.commit())
        return Store::failure<Counts>(t.error());
    return Store::success(counts);
}

namespace {

Store::Result<Counts> exportInto(const QSqlDatabase &db, ContactsFolder &contacts,
                                 const Progress &progress)
{
    Counts counts;
    Store::Transaction t(db, Store::Transaction::Lock::Immediate);
    if (!t.open())
        return Store::failure<Counts>(t.error());
    const auto cards = SyncStore::allCards(db);
    if (!cards.ok())
        return Store::failure<Counts>(cards.error);
    const qint64 total = cards.value->size();
    qint64 i = 0;
    // Each category is looked up once a run.
    QHash<QString, std::optional<QString>> descriptions;
    for (const SyncStore::Card &card : *cards.value) {
        const QString key = card.category.isNull() ? QString() : card.category.toString();
        if (!descriptions.contains(key)) {
            const auto looked = category(db, card);
            if (!looked.ok())
                return Store::failure<Counts>(looked.error);
            descriptions.insert(key, *looked.value);
        }
        const auto cat = Store::success(descriptions.value(key));
        if (const ContactsFolder::Entry *e = contacts.find(card.link)) {
            const auto wrote =
                contacts.update(card.link, updatedContact(e->card, card, *cat.value));
            if (!wrote.ok())
                return Store::failure<Counts>(wrote.error);
            ++(*wrote.value ? counts.updated : counts.unchanged);
        } else {
            const auto uid = contacts.create(newContact(card, *cat.value));
            if (!uid.ok())
                return Store::failure<Counts>(uid.error);
            if (const auto linked = SyncStore::setLink(db, card.code, *uid.value); !linked.ok())
                return Store::failure<Counts>(linked.error);
            ++counts.added;
        }
        if (progress)
            progress(percent(++i, total));
    }
    const auto queued = SyncStore::queue(db);
    if (!queued.ok())
        return Store::failure<Counts>(queued.error);
    i = 0;
    for (const QString &link : *queued.value) {
        const auto removed = contacts.remove(link);
        if (!removed.ok())
            return Store::failure<Counts>(removed.error);
        if (removed.value)
            ++counts.removed;
        if (progress)
            progress(percent(++i, queued.value->size()));
    }
    if (const auto emptied = SyncStore::emptyQueue(db); !emptied.ok())
        return Store::failure<Counts>(emptied.error);
    if (!t.commit())
        return Store::failure<Counts>(t.error());
    return Store::success(counts);
}

} // namespace

Store::Result<Counts> exportCards(const QSqlDatabase &db, const QString &folder,
                                  const Progress &progress)
{
    ContactsFolder contacts(folder);
    if (const auto scanned = contacts.scan(); !scanned.ok())
        return Store::failure<Counts>(scanned.error);
    // A linked contact in a file we cannot read must not be taken as gone and made again.
    if (!contacts.unreadable().isEmpty())
        return Store::failure<Counts>(QStringLiteral("cannot read ") +
                                      contacts.unreadable().join(QStringLiteral(", ")));
    auto result = exportInto(db, contacts, progress);
    // The links to contacts made in a failed run are rolled back, so the contacts go too.
    if (!result.ok())
        for (const QString &path : contacts.createdFiles())
            QFile::remove(path);
    else {
        result.value->skipped = contacts.skippedNonContacts();
        result.value->malformed = contacts.malformed().size();
    }
    return result;
}

} // namespace ContactSync
