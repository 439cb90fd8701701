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
// contact folders. A contact is found by its UID or, when it has none, by its file and what it
// holds (a key made here of its file and its fingerprint, never turned into a path), so that
// contacts another program adds, removes or moves in the file leave the others' keys alone; our
// own files are named by us.
// A folder of a hundred thousand contacts is never held whole: a scan keeps only where each
// key is, a file is read again when a contact of it is asked for, and a changed file is written
// under a temporary name once its last expected use is done; seal() readies them and says what
// commit() will do, and commit() moves them into place, so a run can put its files down only
// after the database commit, with a record of what is left to do (ContactsRecovery).
// Every file is opened as OutsideFile opens one: a FIFO or a device in the folder is named and
// skipped, never waited on.
class ContactsFolder
{
public:
    // A file left alone, and why, said to the user.
    struct Problem
    {
        QString path;
        QString why;
    };

    // Told how far a long step has come (done of total; total 0 while the files are being
    // found); false stops it, which then leaves the folder as it was.
    using Progress = std::function<bool(qint64 done, qint64 total)>;
    // Handed each file's cards as read, with each one's key (empty for a non-contact); false
    // stops the read.
    using EachFile = std::function<bool(const QList<VCard> &cards, const QStringList &keys)>;

    explicit ContactsFolder(QString root);
    ~ContactsFolder();
    ContactsFolder(const ContactsFolder &) = delete;
    ContactsFolder &operator=(const ContactsFolder &) = delete;

    // Reads every folder, a folder before its subfolders, in name order, and keeps where each
    // contact is. Files that cannot be read are listed in problems and skipped; groups and other
    // non-contacts are counted. Temporary files a run killed before its end left behind are
    // removed. Told each file found, then each file read.
    [[nodiscard]] Store::Result<Store::Done> scan(const Progress &progress = {});
    // As scan(), but hands each file's contacts to `each` and keeps nothing of them.
    [[nodiscard]] Store::Result<Store::Done> read(const Progress &progress, const EachFile &each);

    [[nodiscard]] int skippedNonContacts() const { return m_skipped; }
    [[nodiscard]] const QList<Problem> &problems() const { return m_problems; }
    // Files that end inside a contact, and which one: their whole contacts are read, and the
    // cut one stays at the end of the file as it was, through every rewrite.
    [[nodiscard]] const QList<Problem> &cutShort() const { return m_cutShort; }

    // Links to contacts without a UID that no contact has any more: those whose contact another
    // program changed (found by the same name, where one alone of the file's unlinked contacts
    // has it) and those made by position before keys held the contact's fingerprint. For each,
    // the index in keys it takes. keys are one file's, as read() hands them; linked says whether
    // a key is some card's link already.
    [[nodiscard]] static QList<std::pair<QString, qsizetype>>
    adoptable(const QStringList &keys, const QStringList &dangling,
              const std::function<bool(const QString &)> &linked);
    // The file part of a key of a contact without a UID; empty for a UID.
    [[nodiscard]] static QString filePart(const QString &key);
    // After scan(): the contacts the links name that adoptable() finds are found by those links
    // too. Before any expect().
    void adopt(const QStringList &links);
    // The key the contact found by that key has now (its fingerprint's, when it was adopted).
    [[nodiscard]] QString currentKey(const QString &key) const;

    // Says that a card or a removal will use the contact of that key: its file, once read, is
    // kept until release() was called as often.
    void expect(const QString &key);
    // The contact of that key, its file read again (and checked unchanged since the scan);
    // no value when no contact has that key.
    [[nodiscard]] Store::Result<VCard> contact(const QString &key);
    // The name of the file that holds the contact of that key.
    [[nodiscard]] QString fileName(const QString &key) const;
    // Whether a contact with that key may sit in a file that could not be read: a card linked
    // to it is then left alone rather than given a second contact.
    [[nodiscard]] bool mayHold(const QString &key) const;

    enum class Replaced { Yes, TooLarge };
    // Puts the contact in place of the one with that key, whose file contact() read; a contact
    // given a UID is found by it from then on. TooLarge changes nothing: the file would grow
    // past what is read back.
    [[nodiscard]] Replaced replace(const QString &key, const VCard &card);
    // A new contact in a file of its own in the top folder, with a new UID, staged at once; the
    // UID.
    [[nodiscard]] Store::Result<QString> create(VCard card);
    // Takes the contact out of its file; false when no contact has that key.
    [[nodiscard]] Store::Result<bool> remove(const QString &key);
    // One expected use of that key's file is done: after the last, the file is staged when it
    // changed and let go. The failure names the file.
    [[nodiscard]] QString release(const QString &key);

    // The failure of a step its progress stopped.
    [[nodiscard]] static QString stoppedText();

    // One thing commit() will do to the folder: a staged file moved into place (temp to target),
    // or a file removed (temp empty).
    struct Step
    {
        QString temp;
        QString target;
    };
    // The slow part of putting the files down, done while the run may still stop: every staged
    // file checked whole and synced to the disk. What commit() will then do, for the run to
    // record before its transaction commits. Told each file; its progress may stop it, and a
    // failure names the file; either leaves the staged files for discard().
    [[nodiscard]] Store::Result<QList<Step>> seal(const Progress &progress = {});
    // Told how far commit() has come; it goes to its end whatever it is told.
    using Told = std::function<void(qint64 done, qint64 total)>;
    // Moves the staged files into place and removes emptied files, each removal flushed; the
    // failures, each naming its file.
    [[nodiscard]] QStringList commit(const Told &told = {});
    // Drops whatever was staged.
    void discard();

    // Files larger than this are not read, and no rewrite makes a file larger.
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

private:
    // What the scan keeps of a file.
    struct File
    {
        QString path;
        // Of its bytes as read, so that reading it again finds it unchanged.
        QByteArray digest;
    };
    // A file read again for changes.
    struct Open
    {
        QList<VCard> cards;
        QList<bool> removed;
        // Each card as it will be written, once the file is to be rewritten.
        QList<QByteArray> bytes;
        // From the contact a file cut short ends inside to its end, written back as read.
        QByteArray tail;
        qint64 size = 0;
        bool dirty = false;
    };
    struct Place
    {
        qsizetype file = 0;
        qsizetype position = 0;
    };
    // One file as read: its cards, and the tail from a contact it ends inside.
    struct Parsed
    {
        QByteArray data;
        QList<VCard> cards;
        VCard::CutShort cut;
    };
    using PerFile =
        std::function<bool(const QString &path, const Parsed &parsed, const QStringList &keys)>;
    // readOnly: for an import, which writes nothing back.
    [[nodiscard]] Store::Result<Store::Done> walk(const Progress &progress, bool readOnly,
                                                  const PerFile &each);
    [[nodiscard]] QString reread(qsizetype file, Open &open) const;
    void prepare(Open &open) const;
    [[nodiscard]] QString stage(qsizetype file, Open &open);
    [[nodiscard]] std::optional<Place> placeOf(const QString &key) const;
    [[nodiscard]] qsizetype fileOfUse(const QString &key) const;
    [[nodiscard]] QString contentKey(const QString &path, const VCard &card) const;
    [[nodiscard]] QString relative(const QString &path) const;
    void badFile(const QString &path, const QString &why, bool scanUids);

    QString m_root;
    QList<File> m_files;
    QHash<QString, Place> m_byKey;
    // Keys no longer found (a contact given a UID, or removed), to the file their uses were
    // counted on.
    QHash<QString, qsizetype> m_formerKeys;
    // Files staged or emptied.
    QSet<qsizetype> m_written;
    QHash<qsizetype, Open> m_open;
    QHash<qsizetype, int> m_uses;
    QList<Problem> m_problems;
    QList<Problem> m_cutShort;
    // Keys of contacts in what could not be read.
    QSet<QString> m_unreadKeys;
    QSet<QString> m_badFiles;
    bool m_unknownFiles = false;
    int m_skipped = 0;
    // The run's staged files, in one folder of their own at the top, so that a stop drops them
    // in one step.
    std::unique_ptr<FileWrite::StagingFolder> m_staging;
    std::vector<std::unique_ptr<FileWrite::Staged>> m_staged;
    QStringList m_emptied;
    // The keys of each file that holds contacts without a UID, in their order, and those files
    // by their file part.
    QHash<qsizetype, QStringList> m_looseKeys;
    QHash<QString, qsizetype> m_looseFiles;
    // The file parts of files that end inside a contact.
    QSet<QString> m_cutFiles;
};
