#pragma once

#include "platform/SmtpMail.h"
#include "queries/MergeStore.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QObject;

// Merged e-mails: one message a card that has a plain address, with the owner's letterhead,
// the date, the card's address block and the common body, all over one connection.
namespace MergeMail {

// The message text, lines ended by CR LF: the letterhead, the date, the address block, three
// empty lines and the body as it is.
[[nodiscard]] QString MailText(const MergeStore::Card &card, const QString &body);
// The card's stored address when it is one plain address, else empty.
[[nodiscard]] QString addressOf(const MergeStore::Card &card);

// Why a card of the list gets no message.
enum class Skip { NoAddress, LineBreak, TwoAddresses, NotAnAddress };
struct Skipped
{
    QString name; // surname and first name
    Skip why;
};
// Why this card gets no message; no value when it gets one.
[[nodiscard]] std::optional<Skip> skipOf(const MergeStore::Card &card);

struct Recipients
{
    QList<MergeStore::Card> cards; // those with a plain address, in the list's order
    QList<Skipped> skipped;        // the others, cards deleted meanwhile not counted
};
// The cards of the list that get a message and those that do not. A failed read is the
// database's error.
[[nodiscard]] Store::Result<Recipients> recipients(const QList<qint64> &codes);
// The question before a run: how many messages go, and how many cards are passed over.
[[nodiscard]] QString question(const Recipients &recipients);

// The message to one card, made on the window's thread: its texts and date come from the
// settings and the program's clock.
[[nodiscard]] SmtpMail::Message messageFor(const MergeStore::Card &card, const QString &subject,
                                           const QString &body, const QString &attachment);

struct Outcome
{
    int sent = 0;
    int failed = 0;
    int unsent = 0; // not tried, or broken off, because the run was stopped
    bool stopped = false;
    QString signOn;     // why the connection or sign-on failed; then nothing was sent
    QString firstError; // the reason of the first failed message
};

// Signs on with the account and sends to every recipient over one connection, as a job
// (OffThread::start): the job window counts the messages and its "Ακύρωση" ends the connect or
// the message under way at once. One failed message does not stop the others, and a message
// the server has not taken is never counted as sent. `then` is told the outcome on the window's
// thread once the run has ended (at once, every message unsent, when another job runs; not at
// all when `owner` has gone); false when it did not start.
bool run(QObject *owner, SmtpMail::Account account, const QList<MergeStore::Card> &cards,
         const QString &subject, const QString &body, const QString &attachment,
         std::function<void(const Outcome &)> then);
// The closing message of a run, with the cards that were passed over and why.
[[nodiscard]] QString closingText(const Outcome &outcome, const QList<Skipped> &skipped = {});
// The most passed-over cards the closing message names one by one.
inline constexpr int SkippedListed = 20;

} // namespace MergeMail
