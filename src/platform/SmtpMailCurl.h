#pragma once

#include "platform/SmtpMailSender.h"

#include <atomic>
#include <mutex>
#include <vector>

// The sender over libcurl: TLS always (smtps, or STARTTLS required on smtp), the server's
// certificate and name checked, one connection kept for the whole run. The one exception is a
// relay on this machine (smtp:// to 127.0.0.1, ::1 or localhost): the mail never crosses the
// network on its way to it, so it may speak plain SMTP. stop() shuts the sockets the handle
// has open, which wakes any wait of libcurl's on the server at once.
class SmtpMailCurl final : public SmtpMailSender
{
public:
    SmtpMailCurl();
    ~SmtpMailCurl() override;

    QString open(const SmtpMail::Account &account) override;
    QString send(const SmtpMail::Message &message) override;
    void close() override;
    void stop() override;

    // Whether the URL's host is this machine's loopback.
    [[nodiscard]] static bool isLoopback(const QString &url);
    // The CURLOPT_USE_SSL value for the URL: CURLUSESSL_ALL, or CURLUSESSL_NONE for smtp:// to
    // the loopback.
    [[nodiscard]] static long useSsl(const QString &url);

    // What stop() reaches from another thread: libcurl opens and closes the handle's sockets
    // through callbacks that keep them here, and asks the flag in its progress callback.
    struct Abort
    {
        std::atomic<bool> stop = false;
        std::mutex lock; // no socket is closed (and its number reused) while stop() shuts it
        std::vector<int> sockets;
    };

private:
    // The reason of a failed transfer: libcurl's text and the server's reply code.
    [[nodiscard]] QString failure(int code) const;

    void *m_curl = nullptr; // CURL *
    Abort m_abort;
    SmtpMail::Account m_account;
    QByteArray m_error;
};
