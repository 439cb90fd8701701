/*
 * Sends mail over one libcurl easy handle, with libcurl loaded from libcurl.so.4 at its first use.
 * open() checks the URL, sets TLS, timeouts and socket hooks, signs on with a NOOP, and keeps the
 * handle for later send() calls; close() frees it. send() builds the envelope and headers with
 * SmtpMail's helpers, makes a MIME body of the text and an optional file, and performs one
 * transfer. The Abort member is shared, under its lock, between stop() and libcurl's hooks. The
 * open- and close-socket hooks keep the list of live sockets that stop() shuts down, and the
 * progress hook ends a transfer once the stop flag is set.
 */
#include "platform/SmtpMailCurl.h"

#include "platform/LateLibrary.h"
#include "platform/OutsideFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>
#include <algorithm>
#include <curl/curl.h>
#include <mutex>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// libcurl is loaded at the first mail, not at every start: it brings some thirty libraries
// (TLS, Kerberos, LDAP, SSH) the program's first screen has no use for.
struct Curl
{
    // Each pointer is typed from curl.h's own declaration, so calls through it are checked as
    // direct calls would be.
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_mime_init) mime_init = nullptr;
    decltype(&::curl_mime_free) mime_free = nullptr;
    decltype(&::curl_mime_addpart) mime_addpart = nullptr;
    decltype(&::curl_mime_data) mime_data = nullptr;
    decltype(&::curl_mime_type) mime_type = nullptr;
    decltype(&::curl_mime_encoder) mime_encoder = nullptr;
    decltype(&::curl_mime_filedata) mime_filedata = nullptr;
    decltype(&::curl_mime_filename) mime_filename = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    // Why it did not load; empty when it did.
    QString error;

    // All symbols are asked for in one go and error keeps whatever LateLibrary reports. open() and
    // the SmtpMailCurl constructor test error before calling any pointer.
    Curl()
    {
        LateLibrary curl("libcurl.so.4");
        curl.load(global_init, "curl_global_init");
        curl.load(easy_init, "curl_easy_init");
        curl.load(easy_setopt, "curl_easy_setopt");
        curl.load(easy_perform, "curl_easy_perform");
        curl.load(easy_cleanup, "curl_easy_cleanup");
        curl.load(easy_getinfo, "curl_easy_getinfo");
        curl.load(easy_strerror, "curl_easy_strerror");
        curl.load(mime_init, "curl_mime_init");
        curl.load(mime_free, "curl_mime_free");
        curl.load(mime_addpart, "curl_mime_addpart");
        curl.load(mime_data, "curl_mime_data");
        curl.load(mime_type, "curl_mime_type");
        curl.load(mime_encoder, "curl_mime_encoder");
        curl.load(mime_filedata, "curl_mime_filedata");
        curl.load(mime_filename, "curl_mime_filename");
        curl.load(slist_append, "curl_slist_append");
        curl.load(slist_free_all, "curl_slist_free_all");
        error = curl.error();
    }
};

// A function-local static, so the library loads at the first call and only once for the whole run.
const Curl &lib()
{
    static const Curl loaded;
    return loaded;
}

CURL *handle(void *p)
{
    return static_cast<CURL *>(p);
}

// Takes and drops whatever the server sends; returning the full size tells libcurl all of it was
// handled.
size_t discard(char *, size_t size, size_t count, void *)
{
    return size * count;
}

// A curl_slist freed with its scope.
class SList
{
public:
    SList() = default;
    ~SList()
    {
        if (m_list)
            lib().slist_free_all(m_list);
    }
    SList(const SList &) = delete;
    SList &operator=(const SList &) = delete;
    // curl_slist_append returns null on failure and leaves the old list as it was, so m_list is
    // replaced only on success and the destructor still frees everything added.
    bool add(const QByteArray &line)
    {
        curl_slist *l = lib().slist_append(m_list, line.constData());
        if (!l)
            return false;
        m_list = l;
        return true;
    }
    [[nodiscard]] curl_slist *get() const { return m_list; }

private:
    curl_slist *m_list = nullptr;
};

class Mime
{
public:
    // Owns the MIME structure for one send; freeing it frees the parts added to it too.
    explicit Mime(CURL *curl)
        : m_mime(lib().mime_init(curl))
    {
    }
    ~Mime() { lib().mime_free(m_mime); }
    Mime(const Mime &) = delete;
    Mime &operator=(const Mime &) = delete;
    [[nodiscard]] curl_mime *get() const { return m_mime; }

private:
    curl_mime *m_mime;
};

// Under the lock, a stop already asked refuses the socket; otherwise the new socket is listed so
// stop() can shut it down. SOCK_CLOEXEC keeps it out of any child process.
curl_socket_t openSocket(void *abort, curlsocktype, curl_sockaddr *address)
{
    auto *a = static_cast<SmtpMailCurl::Abort *>(abort);
    const std::lock_guard lock(a->lock);
    if (a->stop)
        return CURL_SOCKET_BAD;
    const int fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (fd >= 0)
        a->sockets.push_back(fd);
    return fd;
}

// The socket leaves the list before it is closed, both under the lock, so stop() never shuts down
// a number that has been closed and perhaps handed out again.
int closeSocket(void *abort, curl_socket_t fd)
{
    auto *a = static_cast<SmtpMailCurl::Abort *>(abort);
    const std::lock_guard lock(a->lock);
    std::erase(a->sockets, fd);
    return ::close(fd);
}

// A non-zero return makes libcurl end the transfer with an abort error.
int stopAsked(void *abort, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<SmtpMailCurl::Abort *>(abort)->stop ? 1 : 0;
}

} // namespace

// curl_global_init runs at most once per process, and only when the library loaded. The error
// buffer is sized to hold the CURL_ERROR_SIZE bytes libcurl may write into it.
SmtpMailCurl::SmtpMailCurl()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (lib().error.isEmpty())
            lib().global_init(CURL_GLOBAL_DEFAULT);
    });
    m_error.fill('\0', CURL_ERROR_SIZE + 1);
}

SmtpMailCurl::~SmtpMailCurl()
{
    close();
}

// The flag is set before the lock is taken. A socket opened after this point is refused by
// openSocket, and a running transfer sees the flag in stopAsked.
void SmtpMailCurl::stop()
{
    m_abort.stop = true;
    // The socket's end wakes libcurl at once, even inside a wait of its own for a reply.
    const std::lock_guard lock(m_abort.lock);
    for (const int fd : m_abort.sockets)
        ::shutdown(fd, SHUT_RDWR);
}

// Any earlier handle is closed first, so a failed open leaves nothing connected. Every refusal
// returns a reason; an empty text means signed on.
QString SmtpMailCurl::open(const SmtpMail::Account &account)
{
    close();
    if (!SmtpMail::isServerUrl(account.server))
        return QStringLiteral("Η διεύθυνση του διακομιστή δεν είναι smtps:// ή smtp://.");
    if (!lib().error.isEmpty())
        return QStringLiteral("Η βιβλιοθήκη αλληλογραφίας δεν φορτώθηκε: ") + lib().error;
    m_curl = lib().easy_init();
    if (!m_curl)
        return QStringLiteral("Η βιβλιοθήκη αλληλογραφίας δεν ξεκίνησε.");
    m_account = account;
    CURL *c = handle(m_curl);
    const QByteArray url = account.server.trimmed().toUtf8();
    lib().easy_setopt(c, CURLOPT_URL, url.constData());
    lib().easy_setopt(c, CURLOPT_ERRORBUFFER, m_error.data());
    // Keeps libcurl's timeouts from using signals.
    lib().easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // libcurl refuses any scheme other than smtp and smtps.
    lib().easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // TLS on both forms, the certificate and the host name checked; only a relay on this
    // machine may take plain smtp://.
    lib().easy_setopt(c, CURLOPT_USE_SSL, useSsl(account.server));
    lib().easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    lib().easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Connecting may take up to 30 seconds; after that, a transfer moving under 1 byte per second
    // for 60 seconds fails.
    lib().easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    lib().easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    lib().easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
    lib().easy_setopt(c, CURLOPT_WRITEFUNCTION, &discard);
    lib().easy_setopt(c, CURLOPT_OPENSOCKETFUNCTION, &openSocket);
    lib().easy_setopt(c, CURLOPT_OPENSOCKETDATA, &m_abort);
    lib().easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, &closeSocket);
    lib().easy_setopt(c, CURLOPT_CLOSESOCKETDATA, &m_abort);
    lib().easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &stopAsked);
    lib().easy_setopt(c, CURLOPT_XFERINFODATA, &m_abort);
    // libcurl calls the progress hook, and so stopAsked, only while NOPROGRESS is off.
    lib().easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    if (!account.user.isEmpty()) {
        const QByteArray user = account.user.toUtf8();
        QByteArray password = account.password.toUtf8();
        lib().easy_setopt(c, CURLOPT_USERNAME, user.constData());
        lib().easy_setopt(c, CURLOPT_PASSWORD, password.constData());
        // libcurl keeps its own copy for the run; ours goes at once.
        password.fill('\0');
        m_account.password.fill(u'\0');
        m_account.password.clear();
    }
    // A NOOP signs on before the first message; the connection then stays for the run.
    lib().easy_setopt(c, CURLOPT_CUSTOMREQUEST, "NOOP");
    m_error[0] = '\0';
    const CURLcode rc = lib().easy_perform(c);
    // Cleared straight away so that later send() calls make a normal mail transfer rather than
    // another NOOP.
    lib().easy_setopt(c, CURLOPT_CUSTOMREQUEST, nullptr);
    if (rc != CURLE_OK) {
        // failure() reads the server's reply code from the handle, so it must run before close()
        // frees it.
        const QString reason = failure(rc);
        close();
        return reason;
    }
    return QString();
}

bool SmtpMailCurl::isLoopback(const QString &url)
{
    // A URL that QUrl reads otherwise than libcurl might is no loopback. QUrl writes an IPv6
    // host in its shortest form, so ::1 has one spelling here.
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    if (!parsed.isValid() || !parsed.userInfo().isEmpty())
        return false;
    const QString host = parsed.host();
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 ||
        host == QStringLiteral("::1"))
        return true;
    static const QRegularExpression v4(
        QStringLiteral("^127\\.(25[0-5]|2[0-4][0-9]|1?[0-9]?[0-9])(\\.(25[0-5]|2[0-4][0-9]|1?[0-9]?"
                       "[0-9])){2}$"));
    return v4.match(host).hasMatch();
}

long SmtpMailCurl::useSsl(const QString &url)
{
    const bool plainSmtp = url.trimmed().startsWith(QStringLiteral("smtp://"), Qt::CaseInsensitive);
    return plainSmtp && isLoopback(url) ? long(CURLUSESSL_NONE) : long(CURLUSESSL_ALL);
}

// Needs a handle from a successful open(), and returns at once if a stop was already asked. Every
// early return below frees the lists and the MIME structure through their destructors.
QString SmtpMailCurl::send(const SmtpMail::Message &message)
{
    if (!m_curl)
        return QStringLiteral("Δεν υπάρχει σύνδεση με τον διακομιστή.");
    if (m_abort.stop)
        return QStringLiteral("Η αποστολή διακόπηκε.");
    const QString refused = SmtpMail::refusal(m_account, message);
    if (!refused.isEmpty())
        return refused;
    CURL *c = handle(m_curl);

    // toLatin1 is enough here because refusal() has already limited both addresses to plain ASCII.
    const QByteArray from = '<' + m_account.fromAddress.toLatin1() + '>';
    SList recipients;
    SList headers;
    const bool listed =
        recipients.add('<' + message.toAddress.toLatin1() + '>') &&
        headers.add("Date: " + message.date.toString(Qt::RFC2822Date).toLatin1()) &&
        headers.add("From: " + SmtpMail::mailbox(m_account.fromName, m_account.fromAddress)) &&
        headers.add("To: " + SmtpMail::mailbox(message.toName, message.toAddress)) &&
        headers.add("Subject: " + SmtpMail::encodedWord(message.subject)) &&
        headers.add("Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@' +
                    m_account.fromAddress.section(u'@', 1).toLatin1() + '>');
    // The chain stops at the first append that fails; the SList destructors free whatever was
    // added.
    if (!listed)
        return QStringLiteral("Out of memory");

    Mime mime(c);
    curl_mimepart *text = lib().mime_addpart(mime.get());
    const QByteArray body = SmtpMail::crlf(message.body).toUtf8();
    lib().mime_data(text, body.constData(), size_t(body.size()));
    lib().mime_type(text, "text/plain; charset=UTF-8");
    // Quoted-printable turns the UTF-8 body bytes into ASCII lines for the wire.
    lib().mime_encoder(text, "quoted-printable");
    if (!message.attachment.isEmpty()) {
        // libcurl would wait on a FIFO for ever: only a regular file goes.
        if (const QString why = OutsideFile::check(message.attachment); !why.isEmpty())
            return QStringLiteral("Το συνημμένο αρχείο δεν διαβάζεται: ") + why;
        curl_mimepart *file = lib().mime_addpart(mime.get());
        const QByteArray path = QFile::encodeName(message.attachment);
        // A failure here returns before any transfer, with the MIME structure freed on the way
        // out.
        if (lib().mime_filedata(file, path.constData()) != CURLE_OK)
            return QStringLiteral("Το συνημμένο αρχείο δεν διαβάζεται.");
        // Only the file's own name, encoded unless it is plain ASCII, goes into the message; the
        // full path is used just for reading.
        const QByteArray name = SmtpMail::encodedWord(QFileInfo(message.attachment).fileName());
        lib().mime_filename(file, name.constData());
        lib().mime_type(file, "application/octet-stream");
        lib().mime_encoder(file, "base64");
    }

    lib().easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    lib().easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    lib().easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    lib().easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    m_error[0] = '\0';
    const CURLcode rc = lib().easy_perform(c);
    // These options point at locals of this function, so they are cleared before it returns and
    // the handle keeps no pointer to freed memory for the next send.
    lib().easy_setopt(c, CURLOPT_MIMEPOST, nullptr);
    lib().easy_setopt(c, CURLOPT_HTTPHEADER, nullptr);
    lib().easy_setopt(c, CURLOPT_MAIL_RCPT, nullptr);
    return rc == CURLE_OK ? QString() : failure(rc);
}

// libcurl's detailed error text wins when it holds any, otherwise the general text for the code is
// used. The server's reply is added only when it is 400 or over, so a refused sign-on ends in "
// (SMTP 535)".
QString SmtpMailCurl::failure(int code) const
{
    QString reason = m_error[0] ? QString::fromUtf8(m_error.constData())
                                : QString::fromUtf8(lib().easy_strerror(CURLcode(code)));
    // The server's own reply code says more than libcurl's words for it.
    long reply = 0;
    if (m_curl && lib().easy_getinfo(handle(m_curl), CURLINFO_RESPONSE_CODE, &reply) == CURLE_OK &&
        reply >= 400)
        reason += QStringLiteral(" (SMTP %1)").arg(reply);
    return reason;
}

// Works with no handle as well. The password is overwritten before the account is reset to empty.
void SmtpMailCurl::close()
{
    if (m_curl)
        lib().easy_cleanup(handle(m_curl));
    m_curl = nullptr;
    m_account.password.fill(u'\0');
    m_account = SmtpMail::Account();
}
