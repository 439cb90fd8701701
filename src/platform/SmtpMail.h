#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

class SmtpMailSender;

// E-mail sent straight to an SMTP server: the account from the settings (section "Mail"), the
// parts of one message, and the header texts the sender writes. The password is never kept in
// the settings: the caller asks for it and holds it for one run.
namespace SmtpMail {

struct Account
{
    QString server; // smtps://host[:port] or smtp://host[:port] (STARTTLS required)
    QString user;   // empty: the server takes mail without signing on
    QString password;
    QString fromAddress;
    QString fromName;
};

struct Message
{
    QString toAddress;
    QString toName;
    QString subject;
    QString body;       // plain text; line breaks become CR LF on the wire
    QString attachment; // a file's path, or empty
    QDateTime date;     // the Date header, from the program's clock
};

// The account as the settings hold it, without the password: "Server", "User" and "From" of
// section "Mail"; the sender's address defaults to the owner's e-mail and the name is the
// owner's.
[[nodiscard]] Account savedAccount();
void saveAccount(const QString &server, const QString &user, const QString &from);

// Whether the URL names an SMTP server the program will talk to.
[[nodiscard]] bool isServerUrl(const QString &url);
// One address and nothing else: local part, "@", domain; no blanks, brackets, commas or line
// breaks.
[[nodiscard]] bool isPlainAddress(const QString &address);
[[nodiscard]] bool hasLineBreak(const QString &text);
// Why the message cannot go out as it stands (a header field that holds a line break, an
// address that is not a plain one), or an empty text.
[[nodiscard]] QString refusal(const Account &account, const Message &message);

// A header text in ASCII: as it is when it is plain printable ASCII, else RFC 2047 encoded
// words (UTF-8, base64) that never split a character.
[[nodiscard]] QByteArray encodedWord(const QString &text);
// "Name <address>", the name quoted or encoded as it needs.
[[nodiscard]] QByteArray mailbox(const QString &name, const QString &address);
// The body with every line break as CR LF.
[[nodiscard]] QString crlf(const QString &text);

// A new sender: the libcurl one unless a test installed its own.
[[nodiscard]] std::unique_ptr<SmtpMailSender> newSender();
using Factory = std::function<std::unique_ptr<SmtpMailSender>()>;
// Replaces what newSender() gives (tests); an empty function restores libcurl.
void setFactory(Factory factory);

} // namespace SmtpMail
