#include "transfer/ContactsFolder.h"

#include "platform/FileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

ContactsFolder::ContactsFolder(QString root)
    : m_root(std::move(root))
{
}

Store::Result<Store::Done> ContactsFolder::scan()
{
    m_folders.clear();
    m_malformed.clear();
    m_unreadable.clear();
    m_skipped = 0;
    QDir top(m_root);
    if (!top.exists() && !top.mkpath(QStringLiteral(".")))
        return Store::failure<Store::Done>(QStringLiteral("cannot create the folder ") + m_root);
    // Depth first, a folder before its subfolders; links are not followed, so no loop.
    QStringList pending{top.absolutePath()};
    while (!pending.isEmpty()) {
        const QString path = pending.takeFirst();
        QDir dir(path);
        Folder folder{path, {}};
        const QFileInfoList files =
            dir.entryInfoList({QStringLiteral("*.vcf"), QStringLiteral("*.VCF")},
                              QDir::Files | QDir::NoSymLinks, QDir::Name);
        for (const QFileInfo &fi : files) {
            QFile f(fi.absoluteFilePath());
            if (fi.size() > MaxFileSize) {
                m_malformed << fi.absoluteFilePath();
                continue;
            }
            if (!f.open(QIODevice::ReadOnly)) {
                m_unreadable << fi.absoluteFilePath();
                continue;
            }
            const auto card = VCard::parse(f.read(MaxFileSize));
            if (!card) {
                m_malformed << fi.absoluteFilePath();
                continue;
            }
            if (!card->isContact()) {
                ++m_skipped;
                continue;
            }
            folder.contacts << Entry{fi.absoluteFilePath(), *card};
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
    m_byUid.clear();
    for (qsizetype f = 0; f < m_folders.size(); ++f)
        for (qsizetype c = 0; c < m_folders.at(f).contacts.size(); ++c) {
            const QString &uid = m_folders.at(f).contacts.at(c).card.uid;
            if (!uid.isEmpty() && !m_byUid.contains(uid))
                m_byUid.insert(uid, {f, c});
        }
}

const ContactsFolder::Entry *ContactsFolder::find(const QString &uid) const
{
    const auto it = m_byUid.constFind(uid);
    if (uid.isEmpty() || it == m_byUid.constEnd())
        return nullptr;
    return &m_folders.at(it->first).contacts.at(it->second);
}

Store::Result<Store::Done> ContactsFolder::writeFile(const QString &path, const QByteArray &bytes)
{
    if (const QString error = FileWrite::write(path, bytes); !error.isEmpty())
        return Store::failure<Store::Done>(error + QStringLiteral(": ") + path);
    return Store::success(Store::Done{});
}

Store::Result<bool> ContactsFolder::update(const QString &uid, const VCard &card)
{
    const auto it = m_byUid.constFind(uid);
    if (uid.isEmpty() || it == m_byUid.constEnd())
        return Store::none<bool>();
    Entry &entry = m_folders[it->first].contacts[it->second];
    entry.card = card;
    const QByteArray bytes = card.write();
    QFile current(entry.path);
    if (current.open(QIODevice::ReadOnly) && current.read(MaxFileSize + 1) == bytes)
        return Store::success(false);
    current.close();
    if (const auto done = writeFile(entry.path, bytes); !done.ok())
        return Store::failure<bool>(done.error);
    return Store::success(true);
}

Store::Result<QString> ContactsFolder::create(VCard card)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    card.uid = QStringLiteral("urn:uuid:") + id;
    const QString path = QDir(m_root).absoluteFilePath(id + QStringLiteral(".vcf"));
    if (const auto done = writeFile(path, card.write()); !done.ok())
        return Store::failure<QString>(done.error);
    m_created << path;
    if (m_folders.isEmpty() || m_folders.first().path != QDir(m_root).absolutePath()) {
        m_folders.prepend(Folder{QDir(m_root).absolutePath(), {}});
        index();
    }
    m_folders.first().contacts << Entry{path, card};
    m_byUid.insert(card.uid, {0, m_folders.first().contacts.size() - 1});
    return Store::success(card.uid);
}

Store::Result<Store::Done> ContactsFolder::remove(const QString &uid)
{
    const Entry *e = find(uid);
    if (!e)
        return Store::none<Store::Done>();
    if (!QFile::remove(e->path))
        return Store::failure<Store::Done>(QStringLiteral("cannot remove ") + e->path);
    m_byUid.remove(uid);
    return Store::success(Store::Done{});
}
