#pragma once

#include "platform/SmtpMailSender.h"

// The sender over libcurl: TLS always (smtps, or STARTTLS required on smtp), the server's
// certificate and name checked, one connection kept for the whole run.
class SmtpMailCurl final : public SmtpMailSender
{
public:
    SmtpMailCurl();
    ~SmtpMailCurl() override;

    QString open(const SmtpMail::Account &account) override;
    QString send(const SmtpMail::Message &message) override;
    void close() override;

private:
    // The reason of a failed transfer: libcurl's text and the server's reply code.
    [[nodiscard]] QString failure(int code) const;

    void *m_curl = nullptr; // CURL *
    SmtpMail::Account m_account;
    QByteArray m_error;
};
