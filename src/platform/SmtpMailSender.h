#pragma once

#include "platform/SmtpMail.h"

#include <QString>

// One connection to a mail server that carries every message of a run. Failures come back as
// the reason's text (empty on success). A run's connect and messages go on a thread of their
// own; only stop() is called from another.
class SmtpMailSender
{
public:
    virtual ~SmtpMailSender() = default;
    SmtpMailSender() = default;
    SmtpMailSender(const SmtpMailSender &) = delete;
    SmtpMailSender &operator=(const SmtpMailSender &) = delete;

    // Connects and signs on, before any message goes.
    [[nodiscard]] virtual QString open(const SmtpMail::Account &account) = 0;
    [[nodiscard]] virtual QString send(const SmtpMail::Message &message) = 0;
    // Ends the connection and forgets the password.
    virtual void close() = 0;
    // From any thread: the open or send under way ends at once and fails, and so does every
    // later one. A message broken off is not sent.
    virtual void stop() = 0;
};
