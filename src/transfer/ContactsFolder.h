#pragma once

#include "data/Store.h"
#include "platform/FileWrite.h"
#include "transfer/VCard.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The contacts store: a folder of vCard files, one or several contacts a file, subfolders as
// contact folders. A contact is found by its UID or, when it has none, by its file and place
// in it (a key made here, never turned into a path); our own files are named by us.
// Changes are kept in memory until stage() writes them under temporary names and commit()
// moves them into place, so a run can put its files down only after the database commit.
class ContactsFolder
{
public:
    struct Entry
    {
        QString path;
        // The contact's key: its UID, or its file and place when it has none.
        QString key;
        VCard card;
        qsizetype file = 0;
        qsizetype position = 0;
    };
    struct Folder
    {
        QString path;
        QList<Entry> contacts;
    };
    // A file left alone, and why, said to the user.
    struct Problem
    {
        QString path;
        QString why;
    };

    // Told how far a long step has come (done of total; total 0 when not known); false stops
    // it, which then leaves the folder as it was.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    explicit ContactsFolder(QString root);
    ~ContactsFolder();
    ContactsFolder(const ContactsFolder &) = delete;
    ContactsFolder &operator=(const ContactsFolder &) = delete;

    // Reads every folder, a folder before its subfolders, in name order. Files that cannot be
    // read are listed in problems and skipped; groups and other non-contacts are counted.
    // Temporary files a run killed before its end left behind are removed. Told each file read.
    [[nodiscard]] Store::Result<Store::Done> scan(const Progress &progress = {});

    [[nodiscard]] const QList<Folder> &folders() const { return m_folders; }
    [[nodiscard]] int skippedNonContacts() const { return m_skipped; }
    [[nodiscard]] const QList<Problem> &problems() const { return m_problems; }

    // The contact of that key, or nullptr.
    [[nodiscard]] const Entry *find(const QString &key) const;
    // Whether a contact with that key may sit in a file that could not be read: a card linked
    // to it is then left alone rather than given a second contact.
    [[nodiscard]] bool mayHold(const QString &key) const;

    enum class Replaced { Yes, TooLarge };
    // Puts the contact in place of the one with that key (its file is rewritten whole); a
    // contact given a UID is found by it from then on. TooLarge changes nothing: the file
    // would grow past what is read back.
    [[nodiscard]] Replaced replace(const QString &key, const VCard &card);
    // A new contact in a file of its own in the top folder, with a new UID; the UID.
    [[nodiscard]] QString create(VCard card);
    // Takes the contact out of its file; false when no contact has that key.
    bool remove(const QString &key);
    // Keys of contacts without a UID that moved up in their file because one before them was
    // removed: old key, new key, in the order to apply.
    [[nodiscard]] QList<std::pair<QString, QString>> movedKeys() const;

    // Writes every new and changed file under a temporary name beside it; the failure names
    // the file. Nothing is in place yet. Told each file written; a stop drops what was staged.
    [[nodiscard]] Store::Result<Store::Done> stage(const Progress &progress = {});
    // The failure of a step its progress stopped.
    [[nodiscard]] static QString stoppedText();
    // Moves the staged files into place and removes emptied files; the failures, each naming
    // its file.
    [[nodiscard]] QStringList commit();
    // Drops whatever was staged.
    void discard();

    // Files larger than this are not read, and no rewrite makes a file larger.
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

private:
    struct File
    {
        QString path;
        QList<VCard> cards;
        QList<bool> removed;
        // Each card as it will be written, once the file is to be rewritten.
        QList<QByteArray> bytes;
        qint64 size = 0;
        bool dirty = false;
    };
    void index();
    void prepare(File &file);
    [[nodiscard]] QString positionKey(const QString &path, qsizetype position) const;
    [[nodiscard]] QString relative(const QString &path) const;
    void badFile(const QString &path, const QString &why, bool scanUids);

    QString m_root;
    QList<File> m_files;
    QList<Folder> m_folders;
    QHash<QString, std::pair<qsizetype, qsizetype>> m_byKey;
    QList<Problem> m_problems;
    QSet<QString> m_badUids;
    QSet<QString> m_badFiles;
    bool m_unknownFiles = false;
    int m_skipped = 0;
    std::vector<std::unique_ptr<FileWrite::Staged>> m_staged;
    QStringList m_emptied;
};
