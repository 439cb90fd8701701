/*
 * Reads and writes the mail account kept in settings section "Mail". It checks a message's header
 * fields and addresses before sending, and builds the ASCII header texts and CR LF body that a
 * sender puts on the wire. refusal() combines hasLineBreak and isPlainAddress so that no header
 * text can start a new header line. encodedWord and mailbox turn names and subjects into header
 * bytes. newSender hands out the libcurl sender unless setFactory has installed another; both go
 * through the one factory held in installedFactory().
 */
#include "platform/SmtpMail.h"

#include "platform/Settings.h"
#include "platform/SmtpMailCurl.h"

#include <QRegularExpression>

namespace SmtpMail {

namespace {

// A function-local static, so the factory exists before its first use from anywhere; it is empty
// until setFactory installs one.
Factory &installedFactory()
{
    static Factory f;
    return f;
}

// True only for characters 0x20 to 0x7e, so a tab or a line break makes a text non-plain and sends
// it down encodedWord's base64 path.
bool isPlainAscii(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

const QString &mailSection()
{
    static const QString s = QStringLiteral("Mail");
    return s;
}

} // namespace

Account savedAccount()
{
    Account a;
    a.server = Settings::get(mailSection(), QStringLiteral("Server"), QString()).trimmed();
    a.user = Settings::get(mailSection(), QStringLiteral("User"), QString()).trimmed();
    const QString owner = Settings::get(QStringLiteral("Settings"), QStringLiteral("Email"), {});
    a.fromAddress = Settings::get(mailSection(), QStringLiteral("From"), owner).trimmed();
    if (a.fromAddress.isEmpty())
        a.fromAddress = owner.trimmed();
    a.fromName = Settings::get(QStringLiteral("Settings"), QStringLiteral("Name"), QString());
    return a;
}

// Three separate Settings::set calls, so each one is its own write of the file; the password is
// not among them.
void saveAccount(const QString &server, const QString &user, const QString &from)
{
    Settings::set(mailSection(), QStringLiteral("Server"), server.trimmed());
    Settings::set(mailSection(), QStringLiteral("User"), user.trimmed());
    Settings::set(mailSection(), QStringLiteral("From"), from.trimmed());
}

bool isServerUrl(const QString &url)
{
    static const QRegularExpression form(
        QStringLiteral("^smtps?://[A-Za-z0-9.\\-\\[\\]:]+(:[0-9]{1,5})?/?$"),
        QRegularExpression::CaseInsensitiveOption);
    return form.match(url.trimmed()).hasMatch();
}

bool isPlainAddress(const QString &address)
{
    // Printable ASCII without the characters that would make a list, a comment or a route.
    static const QRegularExpression form(
        QStringLiteral("^[!#-'*+\\-./0-9=?A-Z^_`a-z{|}~]+@[A-Za-z0-9\\-]+(\\.[A-Za-z0-9\\-]+)+$"));
    // Matched against the text as given, untrimmed, so a leading or trailing blank fails. The
    // domain needs at least one dot, so "a@localhost" is refused.
    return form.match(address).hasMatch();
}

// Covers the separators crlf() turns into line ends, plus vertical tab and form feed.
bool hasLineBreak(const QString &text)
{
    for (const QChar c : text)
        if (c == u'\r' || c == u'\n' || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator || c == u'\v' || c == u'\f')
            return true;
    return false;
}

// The checks run in a fixed order and the first hit wins, so a subject with a line break is
// reported even when an address is bad too. The attachment path is checked because its file name
// is written into the message.
QString refusal(const Account &account, const Message &message)
{
    if (hasLineBreak(message.subject))
        return QStringLiteral("Το θέμα έχει αλλαγή γραμμής.");
    if (hasLineBreak(message.toName) || hasLineBreak(account.fromName))
        return QStringLiteral("Το όνομα έχει αλλαγή γραμμής.");
    if (hasLineBreak(message.attachment))
        return QStringLiteral("Το όνομα του συνημμένου έχει αλλαγή γραμμής.");
    if (!isPlainAddress(message.toAddress))
        return QStringLiteral("Η διεύθυνση του παραλήπτη δεν είναι μία απλή διεύθυνση.");
    if (!isPlainAddress(account.fromAddress))
        return QStringLiteral("Η διεύθυνση του αποστολέα δεν είναι μία απλή διεύθυνση.");
    return QString();
}

// Plain text holding "=?" is encoded as well, so it cannot pass for an encoded word. Otherwise
// whole characters are added until 45 UTF-8 bytes would be exceeded. Example: 30 Greek letters at
// 2 bytes each give a first word of 22 letters (44 bytes; the 23rd would make 46) and a second
// word of 8. The words are joined by single spaces.
QByteArray encodedWord(const QString &text)
{
    if (isPlainAscii(text) && !text.contains(QStringLiteral("=?")))
        return text.toLatin1();
    // 45 bytes make 60 base64 characters: each word stays within the 75 the rule allows.
    constexpr qsizetype chunk = 45;
    QByteArrayList words;
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is taken as one character; a lone high surrogate at the end is taken on
        // its own.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray one = text.mid(i, n).toUtf8();
        i += n;
        if (bytes.size() + one.size() > chunk) {
            words << "=?UTF-8?B?" + bytes.toBase64() + "?=";
            bytes.clear();
        }
        bytes += one;
    }
    if (!bytes.isEmpty())
        words << "=?UTF-8?B?" + bytes.toBase64() + "?=";
    return words.join(' ');
}

// A blank name gives the bare address. A plain ASCII name is quoted with its backslashes and
// double quotes escaped; any other name becomes encoded words, unquoted.
QByteArray mailbox(const QString &name, const QString &address)
{
    if (name.trimmed().isEmpty())
        return address.toLatin1();
    QByteArray shown;
    if (isPlainAscii(name)) {
        QString quoted = name;
        quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
        shown = '"' + quoted.toLatin1() + '"';
    } else {
        shown = encodedWord(name);
    }
    return shown + " <" + address.toLatin1() + '>';
}

// CR LF pairs fold to LF first so they are not doubled. Then lone CR and the Unicode separators
// become LF, and each LF becomes CR LF: "a\r\nb\rc" gives "a\r\nb\r\nc".
QString crlf(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    t.replace(QChar::ParagraphSeparator, u'\n');
    t.replace(QChar::LineSeparator, u'\n');
    t.replace(u'\n', QStringLiteral("\r\n"));
    return t;
}

// An empty factory falls through to the libcurl sender.
std::unique_ptr<SmtpMailSender> newSender()
{
    if (installedFactory())
        return installedFactory()();
    return std::make_unique<SmtpMailCurl>();
}

void setFactory(Factory factory)
{
    installedFactory() = std::move(factory);
}

} // namespace SmtpMail
