#pragma once

#include "data/Store.h"
#include "transfer/VCard.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The contacts store: a folder of vCard files, one a contact, subfolders as contact folders.
// A contact is found by its UID through a scan, never by a path made from it; our own files
// are named by us.
class ContactsFolder
{
public:
    struct Entry
    {
        QString path;
        VCard card;
    };
    struct Folder
    {
        QString path;
        QList<Entry> contacts;
    };

    explicit ContactsFolder(QString root);

    // Reads every folder, a folder before its subfolders, in name order. Files that are not
    // vCards are listed in malformed and skipped; groups and other non-contacts are counted.
    [[nodiscard]] Store::Result<Store::Done> scan();

    [[nodiscard]] const QList<Folder> &folders() const { return m_folders; }
    [[nodiscard]] int skippedNonContacts() const { return m_skipped; }
    [[nodiscard]] const QStringList &malformed() const { return m_malformed; }
    // Files that could not be opened: what they hold is unknown.
    [[nodiscard]] const QStringList &unreadable() const { return m_unreadable; }

    // The contact of that UID, or nullptr (a definite "not found" after a good scan).
    [[nodiscard]] const Entry *find(const QString &uid) const;
    // Writes the contact of that UID over its file, atomically, unless the file already holds
    // those bytes; true when it wrote, no value when no contact has that UID.
    [[nodiscard]] Store::Result<bool> update(const QString &uid, const VCard &card);
    // A new contact in the top folder with a new UID and a file name of our own; the UID.
    [[nodiscard]] Store::Result<QString> create(VCard card);
    // Removes the contact's file; no value when no contact has that UID.
    [[nodiscard]] Store::Result<Store::Done> remove(const QString &uid);
    // The files this object created, so a failed run can take them back.
    [[nodiscard]] const QStringList &createdFiles() const { return m_created; }

    // Files larger than this are not contacts.
    static constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

private:
    [[nodiscard]] static Store::Result<Store::Done> writeFile(const QString &path,
                                                              const QByteArray &bytes);
    void index();

    QString m_root;
    QList<Folder> m_folders;
    QHash<QString, std::pair<qsizetype, qsizetype>> m_byUid;
    QStringList m_malformed;
    QStringList m_unreadable;
    QStringList m_created;
    int m_skipped = 0;
};
