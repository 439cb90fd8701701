/*
 * Turns the failure texts of SQLite, the C library, Qt and libcurl into one Greek sentence for the
 * user, and writes the original text to the system log. greek() trims the text and hands back
 * unchanged any text that is empty or already holds a Greek letter. Otherwise classify() looks for
 * the first pattern contained in the lowercased text and falls back on SQLite's result code. The
 * original is logged under the area's category, and sentence() gives the fixed Greek wording for
 * the Failure found.
 */
#include "platform/SystemMessage.h"

#include <QLoggingCategory>
#include <QStringList>

#include <array>
#include <utility>

namespace SystemMessage {

namespace {

// One logging category for each Area, so the log can be filtered by the part of the program that
// failed; category() picks among them.
Q_LOGGING_CATEGORY(lcFiles, "kordalin.files")
Q_LOGGING_CATEGORY(lcData, "kordalin.data")
Q_LOGGING_CATEGORY(lcPrinting, "kordalin.printing")
Q_LOGGING_CATEGORY(lcDevices, "kordalin.devices")
Q_LOGGING_CATEGORY(lcMail, "kordalin.mail")

const QLoggingCategory &category(Area area)
{
    // Files has no return of its own: it and any value outside the enum leave the switch and get
    // the files category, so every path returns a category.
    switch (area) {
    case Area::Data:
        return lcData();
    case Area::Printing:
        return lcPrinting();
    case Area::Devices:
        return lcDevices();
    case Area::Mail:
        return lcMail();
    case Area::Files:
        break;
    }
    return lcFiles();
}

// The primary result codes of SQLite (the low byte of an extended code).
enum SqliteCode {
    Perm = 3,
    Busy = 5,
    Locked = 6,
    ReadOnly = 8,
    IoErr = 10,
    Corrupt = 11,
    NotFound = 12,
    Full = 13,
    CantOpen = 14,
    NotADb = 26,
};

// Maps a SQLite result code to a Failure when no text pattern matched; 0 and any code not listed
// give Unknown.
Failure fromCode(int code)
{
    // Only the low byte counts, so an extended code falls under its primary one: 517 & 0xff is 5,
    // which is Busy.
    switch (code & 0xff) {
    case Perm:
        return Failure::NoPermission;
    case Busy:
    case Locked:
        return Failure::Busy;
    case ReadOnly:
        return Failure::ReadOnly;
    case Corrupt:
        return Failure::Damaged;
    case Full:
        return Failure::DiskFull;
    case CantOpen:
    case NotFound:
        return Failure::Missing;
    case NotADb:
        return Failure::NotADatabase;
    default:
        return Failure::Unknown;
    }
}

// The texts of SQLite, of the C library (strerror), of Qt's file and SQL classes and of libcurl
// (its error buffer and curl_easy_strerror; the mail sender adds the server's reply code as
// "(SMTP n)"). The first match wins, so the more particular texts come first.
const auto &patterns()
{
    // The size, 56, must equal the number of entries: one more entry without raising it fails to
    // compile. Each pattern is written in lowercase because it is matched against lowercased text.
    // Order matters where one pattern lies inside another: "no such device or address" must come
    // before "no such device", and "attempt to write a readonly database" before the bare
    // "readonly".
    static const std::array<std::pair<const char *, Failure>, 56> list{{
        {"ssl certificate problem", Failure::Certificate},
        {"ssl peer certificate", Failure::Certificate},
        {"no alternative certificate subject name", Failure::Certificate},
        {"does not match target host name", Failure::Certificate},
        {"problem with the ssl ca cert", Failure::Certificate},
        {"could not resolve host", Failure::HostNotFound},
        {"couldn't resolve host", Failure::HostNotFound},
        {"login denied", Failure::Authentication},
        {"authentication failed", Failure::Authentication},
        {"(smtp 535)", Failure::Authentication},
        {"(smtp 534)", Failure::Authentication},
        {"rcpt failed", Failure::RecipientRefused},
        {"(smtp 550)", Failure::RecipientRefused},
        {"(smtp 553)", Failure::RecipientRefused},
        {"starttls", Failure::TlsRequired},
        {"requested ssl level failed", Failure::TlsRequired},
        {"wrong version number", Failure::TlsRequired},
        {"ssl connect error", Failure::TlsRequired},
        {"connection refused", Failure::Refused},
        {"couldn't connect to server", Failure::Refused},
        {"failed to connect to", Failure::Refused},
        // libcurl's own words only: a serial port's "Operation timed out" is no server's.
        {"operation timed out after", Failure::TimedOut},
        {"connection timed out after", Failure::TimedOut},
        {"timeout was reached", Failure::TimedOut},
        {"file is not a database", Failure::NotADatabase},
        {"file is encrypted or is not a database", Failure::NotADatabase},
        {"malformed", Failure::Damaged},
        {"disk i/o error", Failure::Damaged},
        {"input/output error", Failure::Damaged},
        {"database or disk is full", Failure::DiskFull},
        {"no space left on device", Failure::DiskFull},
        {"disk quota exceeded", Failure::DiskFull},
        {"file too large", Failure::DiskFull},
        {"attempt to write a readonly database", Failure::ReadOnly},
        {"read-only file system", Failure::ReadOnly},
        {"readonly", Failure::ReadOnly},
        {"database is locked", Failure::Busy},
        {"database table is locked", Failure::Busy},
        {"database is busy", Failure::Busy},
        {"device or resource busy", Failure::Device},
        // ENXIO: a device file with nothing behind it, or a socket opened as a file.
        {"no such device or address", Failure::NoDeviceHere},
        {"no such device", Failure::Device},
        {"socket operation on non-socket", Failure::Socket},
        {"operation not supported on socket", Failure::Socket},
        {"too many levels of symbolic links", Failure::LinkLoop},
        {"symbolic link loop", Failure::LinkLoop},
        {"is a directory", Failure::Directory},
        {"file name too long", Failure::NameTooLong},
        {"permission denied", Failure::NoPermission},
        {"operation not permitted", Failure::NoPermission},
        {"access permission denied", Failure::NoPermission},
        {"no such file or directory", Failure::Missing},
        {"unable to open database file", Failure::Missing},
        {"does not exist", Failure::Missing},
        {"driver not loaded", Failure::NoDriver},
        {"resource temporarily unavailable", Failure::Busy},
    }};
    // A function-local static, built once on first use and shared by every later call.
    return list;
}

// A text with a Greek letter in it is the program's own (a sentence of its own, or one this
// namespace made), not the system's.
bool alreadyGreek(const QString &text)
{
    // Searches the Greek and Coptic block (U+0370 to U+03FF) and Greek Extended (U+1F00 to
    // U+1FFF); a single such character anywhere is enough.
    for (const QChar c : text)
        if ((c.unicode() >= 0x0370 && c.unicode() <= 0x03ff) ||
            (c.unicode() >= 0x1f00 && c.unicode() <= 0x1fff))
            return true;
    return false;
}

} // namespace

Failure classify(const QString &text, int sqliteCode)
{
    // Lowercased once here, so "Could Not Resolve Host: x" still contains "could not resolve host"
    // and comes back as HostNotFound.
    const QString lower = text.toLower();
    // The text takes precedence over the code: "database is locked" with code 0 is Busy. The code
    // is used only when no pattern matches at all.
    for (const auto &[pattern, failure] : patterns()) {
        if (lower.contains(QLatin1String(pattern)))
            return failure;
    }
    return fromCode(sqliteCode);
}

// Every named Failure has its own sentence; Unknown, and any value outside the enum, leave the
// switch for the general sentence at the end.
QString sentence(Failure failure)
{
    switch (failure) {
    case Failure::Missing:
        return QStringLiteral("Το αρχείο ή ο φάκελος δεν βρέθηκε ή δεν ανοίγει.");
    case Failure::NoPermission:
        return QStringLiteral("Δεν έχετε δικαίωμα πρόσβασης στο αρχείο ή στον φάκελο.");
    case Failure::DiskFull:
        return QStringLiteral("Ο δίσκος είναι γεμάτος: δεν χωράει άλλο αρχείο ή αλλαγή.");
    case Failure::ReadOnly:
        return QStringLiteral(
            "Το αρχείο ή ο δίσκος είναι μόνο για ανάγνωση: δεν μπορούν να γραφτούν αλλαγές.");
    case Failure::Busy:
        return QStringLiteral("Το αρχείο είναι κλειδωμένο από άλλο πρόγραμμα ή άλλον χρήστη: "
                              "δοκιμάστε ξανά σε λίγο.");
    case Failure::Damaged:
        return QStringLiteral("Το αρχείο είναι κατεστραμμένο ή ο δίσκος δεν διαβάζεται σωστά.");
    case Failure::NotADatabase:
        return QStringLiteral("Το αρχείο δεν είναι αρχείο δεδομένων.");
    case Failure::Device:
        return QStringLiteral("Η συσκευή δεν βρέθηκε ή τη χρησιμοποιεί άλλο πρόγραμμα.");
    case Failure::NoDeviceHere:
        return QStringLiteral("Καμία συσκευή δεν απαντά σε αυτή τη διαδρομή: η συσκευή λείπει ή "
                              "η διαδρομή είναι υποδοχή επικοινωνίας, όχι αρχείο.");
    case Failure::Socket:
        return QStringLiteral("Η διαδρομή είναι υποδοχή επικοινωνίας, όχι αρχείο.");
    case Failure::LinkLoop:
        return QStringLiteral("Η διαδρομή περνά από συντομεύσεις που δείχνουν η μία την άλλη "
                              "σε κύκλο: δεν φτάνει ποτέ σε αρχείο.");
    case Failure::Directory:
        return QStringLiteral("Η διαδρομή είναι φάκελος, όχι αρχείο.");
    case Failure::NameTooLong:
        return QStringLiteral("Το όνομα του αρχείου ή του φακέλου είναι πολύ μεγάλο.");
    case Failure::NoDriver:
        return QStringLiteral("Λείπει το πρόγραμμα οδήγησης της βάσης δεδομένων (SQLite).");
    case Failure::Certificate:
        return QStringLiteral("Το πιστοποιητικό του διακομιστή δεν είναι έγκυρο ή δεν ανήκει σε "
                              "αυτόν τον διακομιστή: η σύνδεση δεν έγινε.");
    case Failure::HostNotFound:
        return QStringLiteral("Ο διακομιστής δεν βρέθηκε: ελέγξτε το όνομά του και τη σύνδεση "
                              "στο διαδίκτυο.");
    case Failure::Refused:
        return QStringLiteral("Ο διακομιστής δεν δέχεται σύνδεση: ελέγξτε τη διεύθυνση και τη "
                              "θύρα του.");
    case Failure::Authentication:
        return QStringLiteral("Ο διακομιστής δεν δέχτηκε το όνομα χρήστη ή τον κωδικό.");
    case Failure::TlsRequired:
        return QStringLiteral("Η ασφαλής σύνδεση (TLS) με τον διακομιστή δεν έγινε: ελέγξτε "
                              "αν θέλει smtps:// ή smtp:// και τη θύρα του.");
    case Failure::TimedOut:
        return QStringLiteral("Ο διακομιστής δεν απάντησε εγκαίρως.");
    case Failure::RecipientRefused:
        return QStringLiteral("Ο διακομιστής δεν δέχτηκε τη διεύθυνση του παραλήπτη.");
    case Failure::Unknown:
        break;
    }
    // This sentence tells the user that the reason went to the system log, which greek() does
    // before it returns the sentence.
    return QStringLiteral("Το σύστημα έδωσε μια αιτία που το πρόγραμμα δεν γνωρίζει· "
                          "γράφτηκε στο αρχείο καταγραφής του συστήματος.");
}

QString greek(const QString &original, int sqliteCode, Area area)
{
    // Trimming first means whitespace alone counts as empty. An empty text comes back empty and
    // nothing is logged.
    const QString reason = original.trimmed();
    // A Greek text is already meant for the user, so it is neither classified nor logged; running
    // it through classify() would turn it into the Unknown sentence.
    if (reason.isEmpty() || alreadyGreek(reason))
        return reason;
    const Failure failure = classify(reason, sqliteCode);
    // A reason no pattern or code recognised goes to the log as a warning, so it can be found
    // there and given a pattern; a recognised one goes as info.
    if (failure == Failure::Unknown)
        qCWarning(category(area)).noquote() << reason;
    else
        qCInfo(category(area)).noquote() << reason;
    return sentence(failure);
}

QString greek(const QString &original, Area area)
{
    // Passes code 0, which fromCode() maps to Unknown, so for this overload the text alone decides
    // the Failure.
    return greek(original, 0, area);
}

} // namespace SystemMessage
