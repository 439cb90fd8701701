#include "transfer/ContactsFolder.h"

#include "kit/OffThread.h"
#include "platform/OutsideFile.h"
#include "platform/SystemMessage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

ContactsFolder::ContactsFolder(QString root)
    : m_root(std::move(root))
{
}

ContactsFolder::~ContactsFolder()
{
    discard();
    // Where a hundred thousand contacts are takes some 0.1 s to free: on a thread of its own,
    // so that a stopped run ends without waiting for it.
    OffThread::letGo(std::move(m_files), std::move(m_byKey), std::move(m_formerKeys),
                     std::move(m_written), std::move(m_open), std::move(m_uses),
                     std::move(m_unreadKeys), std::move(m_badFiles), std::move(m_looseKeys),
                     std::move(m_looseFiles), std::move(m_cutFiles));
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

// The contact a file cut short ends inside, said to the user: its place and what name it has.
QString cutContact(const VCard::CutShort &cut, qsizetype position)
{
    QString out = QStringLiteral("κόβεται η %1η επαφή").arg(position + 1);
    if (!cut.name.isEmpty())
        out += QStringLiteral(" (") + cut.name + QLatin1Char(')');
    return out;
}

} // namespace

QString ContactsFolder::contentKey(const QString &path, const VCard &card) const
{
    return QStringLiteral("file:") + fileKey(relative(path)) + QLatin1Char('#') +
           card.fingerprint();
}

QString ContactsFolder::filePart(const QString &key)
{
    if (!key.startsWith(QLatin1String("file:")))
        return QString();
    return key.left(key.lastIndexOf(QLatin1Char('#')));
}

QList<std::pair<QString, qsizetype>>
ContactsFolder::adoptable(const QStringList &keys, const QStringList &dangling,
                          const std::function<bool(const QString &)> &linked)
{
    QList<std::pair<QString, qsizetype>> out;
    QSet<qsizetype> taken;
    const auto free = [&](qsizetype i) {
        return i >= 0 && i < keys.size() && keys.at(i).startsWith(QLatin1String("file:")) &&
               !linked(keys.at(i)) && !taken.contains(i);
    };
    for (const QString &link : dangling) {
        const QString tail = link.mid(link.lastIndexOf(QLatin1Char('#')) + 1);
        bool number = false;
        const qsizetype position = tail.toLongLong(&number) - 1;
        qsizetype found = -1;
        if (number) {
            // A link of an earlier version: the place it named, this once.
            found = free(position) ? position : -1;
        } else {
            const QString name = tail.section(QLatin1Char('.'), 0, 0) + QLatin1Char('.');
            for (qsizetype i = 0; i < keys.size(); ++i) {
                if (!free(i) ||
                    !keys.at(i).mid(keys.at(i).lastIndexOf(QLatin1Char('#')) + 1).startsWith(name))
                    continue;
                // Two of the same name: neither is taken for the other.
                found = found < 0 ? i : -2;
            }
        }
        if (found >= 0) {
            taken.insert(found);
            out.append({link, found});
        }
    }
    return out;
}

void ContactsFolder::adopt(const QStringList &links)
{
    const QSet<QString> linked(links.cbegin(), links.cend());
    QHash<QString, QStringList> dangling;
    for (const QString &link : links)
        if (const QString part = filePart(link); !part.isEmpty() && !m_byKey.contains(link) &&
                                                 m_looseFiles.contains(part) &&
                                                 !dangling.value(part).contains(link))
            dangling[part] << link;
    for (auto it = dangling.cbegin(); it != dangling.cend(); ++it) {
        const qsizetype file = m_looseFiles.value(it.key());
        const QStringList &keys = m_looseKeys[file];
        for (const auto &[link, index] : adoptable(
                 keys, it.value(), [&linked](const QString &k) { return linked.contains(k); }))
            m_byKey.insert(link, m_byKey.value(keys.at(index)));
    }
}

QString ContactsFolder::currentKey(const QString &key) const
{
    const auto place = placeOf(key);
    if (!place || !m_looseKeys.contains(place->file))
        return key;
    const QString now = m_looseKeys[place->file].at(place->position);
    return now.isEmpty() ? key : now;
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
    if (!OutsideFile::open(f).isEmpty()) {
        m_unknownFiles = true;
        return;
    }
    static const QRegularExpression uidLine(QStringLiteral("^(?:[^:;]*\\.)?UID[;:]"),
                                            QRegularExpression::CaseInsensitiveOption);
    while (!f.atEnd()) {
        const QString l = QString::fromUtf8(f.readLine(64 * 1024)).trimmed();
        if (uidLine.match(l).hasMatch())
            m_unreadKeys << l.mid(l.indexOf(QLatin1Char(':')) + 1).trimmed();
    }
}

QString ContactsFolder::stoppedText()
{
    return QStringLiteral("Η εργασία διακόπηκε.");
}

namespace {

QByteArray digestOf(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha1);
}

} // namespace

namespace {

const QString UnevenName =
    QStringLiteral("το όνομά του δεν είναι γραμμένο σε UTF-8, γι' αυτό δεν ξαναγράφεται· "
                   "μετονομάστε το για να ενημερώνεται");
const QString UnevenFolder =
    QStringLiteral("φάκελος με όνομα που δεν είναι γραμμένο σε UTF-8· δεν διαβάστηκε, "
                   "μετονομάστε τον");

} // namespace

Store::Result<Store::Done> ContactsFolder::walk(const Progress &progress, bool readOnly,
                                                const PerFile &each)
{
    discard();
    m_files.clear();
    m_byKey.clear();
    m_formerKeys.clear();
    m_written.clear();
    m_open.clear();
    m_uses.clear();
    m_looseKeys.clear();
    m_looseFiles.clear();
    m_cutFiles.clear();
    m_problems.clear();
    m_cutShort.clear();
    m_unreadKeys.clear();
    m_badFiles.clear();
    m_unknownFiles = false;
    m_skipped = 0;
    QDir top(m_root);
    if (!top.exists() && !top.mkpath(QStringLiteral(".")))
        return Store::failure<Store::Done>(QStringLiteral("cannot create the folder ") + m_root);
    m_root = top.absolutePath();
    m_staging = std::make_unique<FileWrite::StagingFolder>(m_root);
    // Left by the writers of earlier versions, whose names said neither whose nor when.
    static const QRegularExpression leftover(QStringLiteral("^\\..+\\.vcf\\.[0-9a-z]+\\.tmp$"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Every file is found first, so that reading them can say how far it has come.
    // Depth first, a folder before its subfolders; links are not followed, so no loop.
    QStringList found;
    // Files whose names do not survive the file system's encoding, to the bytes that open them.
    QHash<QString, QByteArray> natives;
    QStringList pending{m_root};
    // Asked between the listing's steps too: over a hundred thousand names each of them (the
    // sweep, the names not in UTF-8, the sort) takes a good part of a Cancel's time.
    const auto stopAsked = [&progress](qsizetype listed) {
        return progress && !progress(listed, 0);
    };
    while (!pending.isEmpty()) {
        const QString path = pending.takeFirst();
        // Temporary files of runs killed before their end, before a file is written here; the
        // staging folders at the top (a run's record, which might name them, is done by now).
        FileWrite::sweep(path);
        if (path == m_root)
            FileWrite::sweepStaging(path);
        if (stopAsked(found.size()))
            return Store::failure<Store::Done>(stoppedText());
        // A name at a time, nothing asked of each file yet: a folder of a hundred thousand
        // files hears a Cancel as it is listed.
        QStringList files;
        QStringList subs;
        // Links to files are listed, so that one leading nowhere or to a device is named;
        // links to folders are not followed.
        QDirIterator it(path, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            const QString name = it.fileName();
            const bool hidden = name.startsWith(QLatin1Char('.'));
            if (it.fileInfo().isDir()) {
                if (!hidden && !it.fileInfo().isSymLink())
                    subs << it.filePath();
                continue;
            }
            if (leftover.match(name).hasMatch()) {
                QFile::remove(it.filePath());
            } else if (!hidden && name.endsWith(QLatin1String(".vcf"), Qt::CaseInsensitive)) {
                files << name;
            }
            if (progress && !progress(found.size() + files.size(), 0))
                return Store::failure<Store::Done>(stoppedText());
        }
        // Names not in UTF-8, which the listing above leaves out: a file is read by its own
        // bytes, a folder cannot be walked and is named.
        for (const OutsideFile::Uneven &u : OutsideFile::unevenNames(path)) {
            const QString filePath = path + QLatin1Char('/') + u.name;
            if (u.name.startsWith(QLatin1Char('.')))
                continue;
            if (u.folder) {
                badFile(filePath, UnevenFolder, false);
            } else if (u.name.endsWith(QLatin1String(".vcf"), Qt::CaseInsensitive) &&
                       !natives.contains(filePath)) {
                files << u.name;
                natives.insert(filePath, u.nativePath);
            }
        }
        if (stopAsked(found.size() + files.size()))
            return Store::failure<Store::Done>(stoppedText());
        // In name order, as a folder listing sorts them.
        std::sort(files.begin(), files.end());
        std::sort(subs.begin(), subs.end());
        if (stopAsked(found.size() + files.size()))
            return Store::failure<Store::Done>(stoppedText());
        for (const QString &name : std::as_const(files))
            found << path + QLatin1Char('/') + name;
        pending = subs + pending;
    }
    qint64 read = 0;
    for (const QString &filePath : std::as_const(found)) {
        if (progress && !progress(++read, found.size()))
            return Store::failure<Store::Done>(stoppedText());
        // Opened without waiting and read only as a regular file: a FIFO or a device put in
        // place of a contact is named and skipped.
        const auto native = natives.constFind(filePath);
        OutsideFile::Bytes got = native == natives.constEnd()
                                     ? OutsideFile::read(filePath, MaxFileSize)
                                     : OutsideFile::read(*native, MaxFileSize);
        if (!got.why.isEmpty()) {
            badFile(filePath, got.why,
                    native == natives.constEnd() && got.why == OutsideFile::tooLarge());
            continue;
        }
        Parsed parsed;
        parsed.data = std::move(got.bytes);
        parsed.cards = VCard::parseAll(parsed.data, nullptr, &parsed.cut);
        const QString cutWhy =
            parsed.cut.offset < 0 ? QString() : cutContact(parsed.cut, parsed.cards.size());
        if (parsed.cards.isEmpty()) {
            badFile(filePath,
                    cutWhy.isEmpty() ? QStringLiteral("δεν είναι αρχείο επαφών (vCard)") : cutWhy,
                    true);
            continue;
        }
        if (!cutWhy.isEmpty()) {
            m_cutShort << Problem{filePath, cutWhy};
            // Without a UID, any contact of the file a card no longer finds may be the cut one.
            if (parsed.cut.uid.isEmpty())
                m_cutFiles << QStringLiteral("file:") + fileKey(relative(filePath));
            else
                m_unreadKeys << parsed.cut.uid;
        }
        // A name that cannot be written back is read for an import, and left as it is by an
        // export: its contacts are known, so no card gets a second one.
        if (native != natives.constEnd() && !readOnly) {
            m_problems << Problem{filePath, UnevenName};
            m_badFiles << fileKey(relative(filePath));
            for (const VCard &card : std::as_const(parsed.cards))
                if (!card.uid.isEmpty())
                    m_unreadKeys << card.uid;
            continue;
        }
        QStringList keys;
        keys.reserve(parsed.cards.size());
        QHash<QString, int> same;
        for (qsizetype i = 0; i < parsed.cards.size(); ++i) {
            const VCard &card = parsed.cards.at(i);
            if (!card.isContact()) {
                ++m_skipped;
                keys << QString();
                continue;
            }
            if (!card.uid.isEmpty()) {
                keys << card.uid;
                continue;
            }
            // Contacts alike in every value are told apart by their order among themselves.
            const QString key = contentKey(filePath, card);
            const int before = same[key]++;
            keys << (before == 0 ? key : key + QLatin1Char('~') + QString::number(before + 1));
        }
        if (!each(filePath, parsed, keys))
            return Store::failure<Store::Done>(stoppedText());
    }
    return Store::success(Store::Done{});
}

Store::Result<Store::Done> ContactsFolder::scan(const Progress &progress)
{
    return walk(progress, false,
                [this](const QString &path, const Parsed &parsed, const QStringList &keys) {
                    const qsizetype file = m_files.size();
                    m_files << File{path, digestOf(parsed.data)};
                    // The first contact of a key is the one found by it.
                    bool loose = false;
                    for (qsizetype i = 0; i < keys.size(); ++i) {
                        if (!keys.at(i).isEmpty() && !m_byKey.contains(keys.at(i)))
                            m_byKey.insert(keys.at(i), Place{file, i});
                        loose = loose || !filePart(keys.at(i)).isEmpty();
                    }
                    if (loose) {
                        m_looseKeys.insert(file, keys);
                        m_looseFiles.insert(QStringLiteral("file:") + fileKey(relative(path)),
                                            file);
                    }
                    return true;
                });
}

Store::Result<Store::Done> ContactsFolder::read(const Progress &progress, const EachFile &each)
{
    return walk(progress, true,
                [&each](const QString &, const Parsed &parsed, const QStringList &keys) {
                    return each(parsed.cards, keys);
                });
}

std::optional<ContactsFolder::Place> ContactsFolder::placeOf(const QString &key) const
{
    const auto it = m_byKey.constFind(key);
    if (key.isEmpty() || it == m_byKey.constEnd())
        return std::nullopt;
    return *it;
}

qsizetype ContactsFolder::fileOfUse(const QString &key) const
{
    if (const auto place = placeOf(key))
        return place->file;
    return key.isEmpty() ? -1 : m_formerKeys.value(key, -1);
}

void ContactsFolder::expect(const QString &key)
{
    if (const qsizetype file = fileOfUse(key); file >= 0)
        ++m_uses[file];
}

QString ContactsFolder::reread(qsizetype file, Open &open) const
{
    const QString &path = m_files.at(file).path;
    const OutsideFile::Bytes got = OutsideFile::read(path, MaxFileSize);
    if (!got.why.isEmpty())
        return got.why + QStringLiteral(": ") + path;
    const QByteArray &data = got.bytes;
    // Written over by another program since the scan: its keys no longer say where a contact is.
    if (digestOf(data) != m_files.at(file).digest)
        return QStringLiteral("Το αρχείο άλλαξε από άλλο πρόγραμμα στη διάρκεια της εργασίας: ") +
               path;
    VCard::CutShort cut;
    open.cards = VCard::parseAll(data, nullptr, &cut);
    open.removed = QList<bool>(open.cards.size(), false);
    open.tail = cut.rest;
    open.size = data.size();
    return QString();
}

Store::Result<VCard> ContactsFolder::contact(const QString &key)
{
    const auto place = placeOf(key);
    if (!place)
        return Store::none<VCard>();
    auto it = m_open.find(place->file);
    if (it == m_open.end()) {
        // Staged already: read again, it would lose what was written.
        if (m_written.contains(place->file))
            return Store::failure<VCard>(
                QStringLiteral("Το αρχείο χρειάστηκε ξανά αφού γράφτηκε: ") +
                m_files.at(place->file).path);
        Open open;
        if (const QString error = reread(place->file, open); !error.isEmpty())
            return Store::failure<VCard>(error);
        it = m_open.insert(place->file, std::move(open));
    }
    return Store::success(it->cards.at(place->position));
}

QString ContactsFolder::fileName(const QString &key) const
{
    const auto place = placeOf(key);
    return place ? QFileInfo(m_files.at(place->file).path).fileName() : QString();
}

bool ContactsFolder::mayHold(const QString &key) const
{
    if (m_unknownFiles || m_unreadKeys.contains(key))
        return true;
    if (!key.startsWith(QLatin1String("file:")))
        return false;
    return m_badFiles.contains(key.mid(5).section(QLatin1Char('#'), 0, -2)) ||
           m_cutFiles.contains(filePart(key));
}

void ContactsFolder::prepare(Open &open) const
{
    if (open.dirty)
        return;
    open.dirty = true;
    open.bytes.clear();
    open.size = open.tail.size();
    for (const VCard &card : std::as_const(open.cards)) {
        open.bytes << card.write();
        open.size += open.bytes.last().size();
    }
}

ContactsFolder::Replaced ContactsFolder::replace(const QString &key, const VCard &card)
{
    const auto place = placeOf(key);
    Q_ASSERT(place && m_open.contains(place->file));
    Open &open = m_open[place->file];
    const QByteArray bytes = card.write();
    const bool wasDirty = open.dirty;
    prepare(open);
    const qint64 size = open.size - open.bytes.at(place->position).size() + bytes.size();
    if (size > MaxFileSize) {
        open.dirty = wasDirty;
        return Replaced::TooLarge;
    }
    open.size = size;
    open.bytes[place->position] = bytes;
    open.cards[place->position] = card;
    if (!card.uid.isEmpty() && card.uid != key) {
        m_byKey.remove(key);
        m_byKey.insert(card.uid, *place);
        m_formerKeys.insert(key, place->file);
    }
    return Replaced::Yes;
}

Store::Result<QString> ContactsFolder::create(VCard card)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    card.uid = QStringLiteral("urn:uuid:") + id;
    const QString path = QDir(m_root).absoluteFilePath(id + QStringLiteral(".vcf"));
    auto staged = m_staging->stage(path);
    if (const QString error = staged->write(card.write()); !error.isEmpty())
        return Store::failure<QString>(error + QStringLiteral(": ") + path);
    m_staged.push_back(std::move(staged));
    return Store::success(card.uid);
}

Store::Result<bool> ContactsFolder::remove(const QString &key)
{
    const auto found = contact(key);
    if (!found.ok())
        return Store::failure<bool>(found.error);
    if (!found.value)
        return Store::success(false);
    const Place place = *placeOf(key);
    Open &open = m_open[place.file];
    prepare(open);
    open.removed[place.position] = true;
    open.size -= open.bytes.at(place.position).size();
    m_byKey.remove(key);
    m_formerKeys.insert(key, place.file);
    return Store::success(true);
}

QString ContactsFolder::release(const QString &key)
{
    const qsizetype file = fileOfUse(key);
    if (file < 0)
        return QString();
    if (auto uses = m_uses.find(file); uses != m_uses.end() && --*uses > 0)
        return QString();
    const auto it = m_open.find(file);
    if (it == m_open.end())
        return QString();
    const QString error = it->dirty ? stage(file, *it) : QString();
    m_open.erase(it);
    return error;
}

QString ContactsFolder::stage(qsizetype file, Open &open)
{
    const QString &path = m_files.at(file).path;
    m_written.insert(file);
    QByteArray bytes;
    for (qsizetype i = 0; i < open.cards.size(); ++i)
        if (!open.removed.at(i))
            bytes += open.bytes.at(i);
    bytes += open.tail;
    if (bytes.isEmpty()) {
        m_emptied << path;
        return QString();
    }
    auto staged = m_staging->stage(path);
    if (const QString error = staged->write(bytes); !error.isEmpty())
        return error + QStringLiteral(": ") + path;
    m_staged.push_back(std::move(staged));
    return QString();
}

Store::Result<QList<ContactsFolder::Step>> ContactsFolder::seal(const Progress &progress)
{
    using R = QList<Step>;
    const qint64 total = qint64(m_staged.size()) + m_emptied.size();
    // The files are synced on a thread of their own, which holds them meanwhile: the disk may
    // take a good part of a second over one, and a Cancel then ends the run at once, the thread
    // dropping them once the one it syncs is done.
    struct Sealing
    {
        std::mutex lock;
        std::condition_variable told;
        std::vector<std::unique_ptr<FileWrite::Staged>> files;
        qint64 done = 0;
        QString error;
        bool stop = false;
        bool ended = false;
    };
    const auto sealing = std::make_shared<Sealing>();
    sealing->files = std::exchange(m_staged, {});
    std::thread([sealing] {
        std::unique_lock hold(sealing->lock);
        for (const auto &staged : sealing->files) {
            if (sealing->stop)
                break;
            hold.unlock();
            const QString error = staged->seal();
            hold.lock();
            if (!error.isEmpty()) {
                sealing->error = error + QStringLiteral(": ") + staged->target();
                break;
            }
            ++sealing->done;
            sealing->told.notify_all();
        }
        sealing->ended = true;
        sealing->told.notify_all();
        if (sealing->stop) {
            auto dropped = std::exchange(sealing->files, {});
            hold.unlock();
        }
    }).detach();
    std::unique_lock hold(sealing->lock);
    // Told each file, and asked again while one is synced.
    for (qint64 shown = 0;;) {
        const qint64 done = sealing->done;
        const bool ended = sealing->ended;
        hold.unlock();
        bool goOn = !progress || progress(shown, total);
        while (goOn && shown < done)
            goOn = progress(++shown, total);
        hold.lock();
        if (!goOn) {
            sealing->stop = true;
            // Ended meanwhile: the files are ours to drop again.
            if (sealing->ended)
                m_staged = std::exchange(sealing->files, {});
            return Store::failure<R>(stoppedText());
        }
        if (ended)
            break;
        sealing->told.wait_for(hold, std::chrono::milliseconds(20));
    }
    m_staged = std::exchange(sealing->files, {});
    if (!sealing->error.isEmpty())
        return Store::failure<R>(sealing->error);
    hold.unlock();
    R steps;
    for (const auto &staged : m_staged)
        steps << Step{staged->tempPath(), staged->target()};
    for (const QString &path : std::as_const(m_emptied))
        steps << Step{QString(), path};
    if (progress && !progress(total, total))
        return Store::failure<R>(stoppedText());
    return Store::success(steps);
}

QStringList ContactsFolder::commit(const Told &told)
{
    QStringList failed;
    const qint64 total = qint64(m_staged.size()) + m_emptied.size();
    qint64 done = 0;
    // Each folder flushed once, after its last rename or removal, rather than once a file.
    QSet<QString> folders;
    const auto later = FileWrite::Staged::Flush::Later;
    if (told)
        told(0, total);
    for (const auto &staged : m_staged) {
        const QString error = staged->commit({}, later);
        if (!error.isEmpty())
            failed << error + QStringLiteral(": ") + staged->target();
        folders << QFileInfo(staged->target()).absolutePath();
        if (told)
            told(++done, total);
    }
    m_staged.clear();
    m_staging->done();
    for (const QString &path : std::as_const(m_emptied)) {
        if (const QString error = FileWrite::remove(path, later); !error.isEmpty())
            failed << QStringLiteral("δεν διαγράφηκε (") + error + QStringLiteral("): ") + path;
        folders << QFileInfo(path).absolutePath();
        if (told)
            told(++done, total);
    }
    m_emptied.clear();
    for (const QString &folder : std::as_const(folders))
        if (const int error = FileWrite::flushFolder(folder); error != 0)
            failed << FileWrite::reason(error) + QStringLiteral(": ") + folder;
    return failed;
}

void ContactsFolder::discard()
{
    // Removed off the job's end: a stopped export of a hundred thousand cards does not wait
    // for as many removals.
    if (m_staging)
        m_staging->dropLater(std::exchange(m_staged, {}));
    m_emptied.clear();
}
