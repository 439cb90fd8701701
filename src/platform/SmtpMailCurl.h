#pragma once

#include "platform/SmtpMailSender.h"

// The sender over libcurl: TLS always (smtps, or STARTTLS required on smtp), the server's
// certificate and name checked, one connection kept for the whole run. The one exception is a
// relay on this machine (smtp:// to 127.0.0.1, ::1 or localhost): the mail never crosses the
// network on its way to it, so it may speak plain SMTP.
class SmtpMailCurl final : public SmtpMailSender
{
public:
    SmtpMailCurl();
    ~SmtpMailCurl() override;

    QString open(const SmtpMail::Account &account) override;
    QString send(const SmtpMail::Message &message) override;
    void close() override;

    // Whether the URL's host is this machine's loopback.
    [[nodiscard]] static bool isLoopback(const QString &url);
    // The CURLOPT_USE_SSL value for the URL: CURLUSESSL_ALL, or CURLUSESSL_NONE for smtp:// to
    // the loopback.
    [[nodiscard]] static long useSsl(const QString &url);

private:
    // The reason of a failed transfer: libcurl's text and the server's reply code.
    [[nodiscard]] QString failure(int code) const;

    void *m_curl = nullptr; // CURL *
    SmtpMail::Account m_account;
    QByteArray m_error;
};
