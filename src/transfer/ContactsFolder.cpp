#include "transfer/ContactsFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <algorithm>

ContactsFolder::ContactsFolder(QString root)
    : m_root(std::move(root))
{
}

ContactsFolder::~ContactsFolder()
{
    discard();
}

QString ContactsFolder::relative(const QString &path) const
{
    return QDir(m_root).relativeFilePath(path);
}

namespace {

// The file part of a key; a path too long for the card's link column is stood in for by its hash.
QString fileKey(const QString &relative)
{
    if (relative.size() <= 200)
        return relative;
    return QLatin1Char('~') +
           QString::fromLatin1(
               QCryptographicHash::hash(relative.toUtf8(), QCryptographicHash::Sha1).toHex());
}

} // namespace

QString ContactsFolder::positionKey(const QString &path, qsizetype position) const
{
    return QStringLiteral("file:") + fileKey(relative(path)) + QLatin1Char('#') +
           QString::number(position + 1);
}

void ContactsFolder::badFile(const QString &path, const QString &why, bool scanUids)
{
    m_problems << Problem{path, why};
    m_badFiles << fileKey(relative(path));
    if (!scanUids) {
        m_unknownFiles = true;
        return;
    }
    // What the file cannot give as contacts it can still tell: which UIDs it holds.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        m_unknownFiles = true;
        return;
    }
    static const QRegularExpression uidLine(QStringLiteral("^(?:[^:;]*\\.)?UID[;:]"),
                                            QRegularExpression::CaseInsensitiveOption);
    while (!f.atEnd()) {
        const QString l = QString::fromUtf8(f.readLine(64 * 1024)).trimmed();
        if (uidLine.match(l).hasMatch())
            m_badUids << l.mid(l.indexOf(QLatin1Char(':')) + 1).trimmed();
    }
}

QString ContactsFolder::stoppedText()
{
    return QStringLiteral("Η εργασία διακόπηκε.");
}

Store::Result<Store::Done> ContactsFolder::scan(const Progress &progress)
{
    discard();
    m_files.clear();
    m_folders.clear();
    m_problems.clear();
    m_badUids.clear();
    m_badFiles.clear();
    m_unknownFiles = false;
    m_skipped = 0;
    QDir top(m_root);
    if (!top.exists() && !top.mkpath(QStringLiteral(".")))
        return Store::failure<Store::Done>(QStringLiteral("cannot create the folder ") + m_root);
    m_root = top.absolutePath();
    static const QRegularExpression leftover(QStringLiteral("^\\..+\\.vcf\\.[0-9a-z]+\\.tmp$"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Depth first, a folder before its subfolders; links are not followed, so no loop.
    QStringList pending{m_root};
    qint64 read = 0;
    while (!pending.isEmpty()) {
        const QString path = pending.takeFirst();
        QDir dir(path);
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks))
            if (leftover.match(name).hasMatch())
                QFile::remove(dir.filePath(name));
        Folder folder{path, {}};
        const QFileInfoList files =
            dir.entryInfoList({QStringLiteral("*.vcf"), QStringLiteral("*.VCF")},
                              QDir::Files | QDir::NoSymLinks, QDir::Name);
        for (const QFileInfo &fi : files) {
            if (progress && !progress(++read, 0))
                return Store::failure<Store::Done>(stoppedText());
            const QString filePath = fi.absoluteFilePath();
            if (fi.size() > MaxFileSize) {
                badFile(filePath, QStringLiteral("είναι πολύ μεγάλο"), true);
                continue;
            }
            QFile f(filePath);
            if (!f.open(QIODevice::ReadOnly)) {
                badFile(filePath, QStringLiteral("δεν ανοίγει"), false);
                continue;
            }
            const QList<VCard> cards = VCard::parseAll(f.read(MaxFileSize));
            if (cards.isEmpty()) {
                badFile(filePath, QStringLiteral("δεν είναι αρχείο επαφών (vCard)"), true);
                continue;
            }
            const qsizetype fileIndex = m_files.size();
            m_files << File{filePath, cards,     QList<bool>(cards.size(), false),
                            {},       fi.size(), false};
            for (qsizetype i = 0; i < cards.size(); ++i) {
                const VCard &card = cards.at(i);
                if (!card.isContact()) {
                    ++m_skipped;
                    continue;
                }
                const QString key = card.uid.isEmpty() ? positionKey(filePath, i) : card.uid;
                folder.contacts << Entry{filePath, key, card, fileIndex, i};
            }
        }
        if (!folder.contacts.isEmpty())
            m_folders << folder;
        QStringList subs;
        for (const QFileInfo &d :
             dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name))
            subs << d.absoluteFilePath();
        pending = subs + pending;
    }
    index();
    return Store::success(Store::Done{});
}

void ContactsFolder::index()
{
    m_byKey.clear();
    for (qsizetype f = 0; f < m_folders.size(); ++f)
        for (qsizetype c = 0; c < m_folders.at(f).contacts.size(); ++c) {
            const QString &key = m_folders.at(f).contacts.at(c).key;
            if (!key.isEmpty() && !m_byKey.contains(key))
                m_byKey.insert(key, {f, c});
        }
}

const ContactsFolder::Entry *ContactsFolder::find(const QString &key) const
{
    const auto it = m_byKey.constFind(key);
    if (key.isEmpty() || it == m_byKey.constEnd())
        return nullptr;
    return &m_folders.at(it->first).contacts.at(it->second);
}

bool ContactsFolder::mayHold(const QString &key) const
{
    if (m_unknownFiles || m_badUids.contains(key))
        return true;
    if (!key.startsWith(QLatin1String("file:")))
        return false;
    return m_badFiles.contains(key.mid(5).section(QLatin1Char('#'), 0, -2));
}

void ContactsFolder::prepare(File &file)
{
    if (file.dirty)
        return;
    file.dirty = true;
    file.bytes.clear();
    file.size = 0;
    for (const VCard &card : std::as_const(file.cards)) {
        file.bytes << card.write();
        file.size += file.bytes.last().size();
    }
}

ContactsFolder::Replaced ContactsFolder::replace(const QString &key, const VCard &card)
{
    const auto it = m_byKey.constFind(key);
    Q_ASSERT(it != m_byKey.constEnd());
    Entry &entry = m_folders[it->first].contacts[it->second];
    File &file = m_files[entry.file];
    const QByteArray bytes = card.write();
    const bool wasDirty = file.dirty;
    prepare(file);
    const qint64 size = file.size - file.bytes.at(entry.position).size() + bytes.size();
    if (size > MaxFileSize) {
        file.dirty = wasDirty;
        return Replaced::TooLarge;
    }
    file.size = size;
    file.bytes[entry.position] = bytes;
    file.cards[entry.position] = card;
    entry.card = card;
    if (!card.uid.isEmpty() && card.uid != key) {
        const auto place = *it;
        entry.key = card.uid;
        m_byKey.remove(key);
        m_byKey.insert(card.uid, place);
    }
    return Replaced::Yes;
}

QString ContactsFolder::create(VCard card)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    card.uid = QStringLiteral("urn:uuid:") + id;
    const QString path = QDir(m_root).absoluteFilePath(id + QStringLiteral(".vcf"));
    File file{path, {card}, {false}, {card.write()}, 0, true};
    file.size = file.bytes.first().size();
    m_files << file;
    if (m_folders.isEmpty() || m_folders.first().path != QDir(m_root).absolutePath()) {
        m_folders.prepend(Folder{QDir(m_root).absolutePath(), {}});
        index();
    }
    m_folders.first().contacts << Entry{path, card.uid, card, m_files.size() - 1, 0};
    m_byKey.insert(card.uid, {0, m_folders.first().contacts.size() - 1});
    return card.uid;
}

bool ContactsFolder::remove(const QString &key)
{
    const Entry *e = find(key);
    if (!e)
        return false;
    File &file = m_files[e->file];
    prepare(file);
    file.removed[e->position] = true;
    file.size -= file.bytes.at(e->position).size();
    m_byKey.remove(key);
    return true;
}

QList<std::pair<QString, QString>> ContactsFolder::movedKeys() const
{
    QList<std::pair<QString, QString>> out;
    for (const File &file : m_files) {
        qsizetype gone = 0;
        for (qsizetype i = 0; i < file.cards.size(); ++i) {
            if (file.removed.at(i)) {
                ++gone;
                continue;
            }
            if (gone > 0 && file.cards.at(i).uid.isEmpty() && file.cards.at(i).isContact())
                out.append({positionKey(file.path, i), positionKey(file.path, i - gone)});
        }
    }
    return out;
}

Store::Result<Store::Done> ContactsFolder::stage(const Progress &progress)
{
    discard();
    const qint64 total =
        std::count_if(m_files.cbegin(), m_files.cend(), [](const File &f) { return f.dirty; });
    qint64 done = 0;
    for (const File &file : std::as_const(m_files)) {
        if (!file.dirty)
            continue;
        if (progress && !progress(++done, total)) {
            discard();
            return Store::failure<Store::Done>(stoppedText());
        }
        QByteArray bytes;
        for (qsizetype i = 0; i < file.cards.size(); ++i)
            if (!file.removed.at(i))
                bytes += file.bytes.at(i);
        if (bytes.isEmpty()) {
            m_emptied << file.path;
            continue;
        }
        auto staged = std::make_unique<FileWrite::Staged>(file.path);
        if (const QString error = staged->write(bytes); !error.isEmpty()) {
            discard();
            return Store::failure<Store::Done>(error + QStringLiteral(": ") + file.path);
        }
        m_staged.push_back(std::move(staged));
    }
    return Store::success(Store::Done{});
}

QStringList ContactsFolder::commit()
{
    QStringList failed;
    for (const auto &staged : m_staged) {
        const QString error = staged->commit();
        if (!error.isEmpty())
            failed << error + QStringLiteral(": ") + staged->target();
    }
    m_staged.clear();
    for (const QString &path : std::as_const(m_emptied))
        if (QFile::exists(path) && !QFile::remove(path))
            failed << QStringLiteral("δεν διαγράφηκε: ") + path;
    m_emptied.clear();
    return failed;
}

void ContactsFolder::discard()
{
    for (const auto &staged : m_staged)
        staged->discard();
    m_staged.clear();
    m_emptied.clear();
}
