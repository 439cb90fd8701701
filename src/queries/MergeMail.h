#pragma once

#include "platform/SmtpMail.h"
#include "queries/MergeStore.h"

#include <QList>
#include <QString>

class SmtpMailSender;

// Merged e-mails: one message a card that has a plain address, with the owner's letterhead,
// the date, the card's address block and the common body, all over one connection.
namespace MergeMail {

// The message text, lines ended by CR LF: the letterhead, the date, the address block, three
// empty lines and the body as it is.
[[nodiscard]] QString MailText(const MergeStore::Card &card, const QString &body);
// The card's stored address when it is one plain address, else empty.
[[nodiscard]] QString addressOf(const MergeStore::Card &card);

// The cards of the list that have a plain address, in order; cards deleted meanwhile and
// cards without an address left out. A failed read is the database's error.
[[nodiscard]] Store::Result<QList<MergeStore::Card>> recipients(const QList<qint64> &codes);

// Sends one message; the reason when it did not go.
[[nodiscard]] QString SendMail(SmtpMailSender &sender, const QString &address,
                               const QString &subject, const QString &body, const QString &fullName,
                               const QString &attachment);

struct Outcome
{
    int sent = 0;
    int failed = 0;
    QString firstError; // the reason of the first failed message
};

// Sends to every recipient over the sender, which is open already; one failed message does
// not stop the others.
[[nodiscard]] Outcome run(SmtpMailSender &sender, const QList<MergeStore::Card> &cards,
                          const QString &subject, const QString &body, const QString &attachment);
// The closing message of a run.
[[nodiscard]] QString closingText(const Outcome &outcome);

} // namespace MergeMail
