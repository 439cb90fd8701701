/*
 * Builds and sends merged e-mail, one message a card: the owner's sender lines, the long date, the
 * card's address block and the common body, joined with CRLF. recipients() reads the cards and
 * splits them into those with one plain address and those skipped with a reason, and question()
 * words the confirmation from that split. run() builds every message on the calling thread, then
 * sends them in order on a job thread. Each result is handed back to the window's thread through
 * toWindow, and the Outcome goes to `then` at the end. closingText() turns an Outcome and the
 * skipped cards into the closing message.
 */
#include "queries/MergeMail.h"

#include "kit/OffThread.h"
#include "platform/Settings.h"
#include "platform/SmtpMailSender.h"
#include "platform/SystemMessage.h"
#include "platform/UiServices.h"
#include "printing/PrintGrid.h"
#include "session/MainMod.h"

#include <algorithm>
#include <memory>

namespace MergeMail {

namespace {

QString owner(const char *key)
{
    return Settings::get(QStringLiteral("Settings"), QString::fromLatin1(key), QString());
}

} // namespace

QString MailText(const MergeStore::Card &card, const QString &body)
{
    const QString nl = QStringLiteral("\r\n");
    // The separating lines hold a single space or nothing, and three more empty lines come before
    // the body. Only the body passes through SmtpMail::crlf; the settings and card fields go in as
    // they are.
    return QStringLiteral("Από ") + nl + owner("Name") + nl + owner("Address") + nl +
           owner("Phone") + nl + owner("Email") + nl + nl + u' ' + nl + PrintGrid::longDate() + nl +
           u' ' + nl + QStringLiteral("Προς,") + nl + QStringLiteral("κ. ") + card.surname + u' ' +
           card.firstName + nl + card.address + u' ' + card.city + u' ' + card.postCode + nl + nl +
           nl + nl + SmtpMail::crlf(body);
}

QString addressOf(const MergeStore::Card &card)
{
    // A card that skipOf refuses gets an empty address, so no message is addressed to a refused
    // card.
    return skipOf(card) ? QString() : card.email.trimmed();
}

std::optional<Skip> skipOf(const MergeStore::Card &card)
{
    const QString address = card.email.trimmed();
    if (address.isEmpty())
        return Skip::NoAddress;
    if (SmtpMail::isPlainAddress(address))
        return std::nullopt;
    if (SmtpMail::hasLineBreak(address))
        return Skip::LineBreak;
    if (address.contains(u',') || address.contains(u';') || address.count(u'@') > 1)
        return Skip::TwoAddresses;
    return Skip::NotAnAddress;
}

Store::Result<Recipients> recipients(const QList<qint64> &codes)
{
    Recipients out;
    for (const qint64 code : codes) {
        // Cards are read on the main connection on the calling thread. The first card that fails
        // to read fails the whole list, and a card that no longer exists is left out of both
        // lists.
        const auto card = MergeStore::card(MainMod::gConn(), code);
        if (!card.ok())
            return Store::failure<Recipients>(card.error);
        if (!card.value)
            continue;
        if (const auto why = skipOf(*card.value))
            out.skipped << Skipped{card.value->surname + u' ' + card.value->firstName, *why};
        else
            out.cards << *card.value;
    }
    return Store::success(out);
}

QString question(const Recipients &recipients)
{
    const QString goOn = QStringLiteral("\nΘέλετε να συνεχίσετε να στείλετε τα emails;");
    if (recipients.skipped.isEmpty())
        return QStringLiteral("Το πρόγραμμα θα στήλει %1 emails !!").arg(recipients.cards.size()) +
               goOn;
    return QStringLiteral("Θα σταλούν %1 μηνύματα· %2 κάρτες παραλείπονται (χωρίς ή με άκυρη "
                          "διεύθυνση)")
               .arg(recipients.cards.size())
               .arg(recipients.skipped.size()) +
           goOn;
}

SmtpMail::Message messageFor(const MergeStore::Card &card, const QString &subject,
                             const QString &body, const QString &attachment)
{
    SmtpMail::Message m;
    m.toAddress = addressOf(card);
    m.toName = card.surname + QStringLiteral(", ") + card.firstName;
    m.subject = subject;
    m.body = MailText(card, body);
    m.attachment = attachment;
    // The date is taken here so that the sending thread reads no clock of its own.
    m.date = ui().now();
    return m;
}

bool run(QObject *owner, SmtpMail::Account account, const QList<MergeStore::Card> &cards,
         const QString &subject, const QString &body, const QString &attachment,
         std::function<void(const Outcome &)> then)
{
    // Everything the sending thread needs is made here first: it reads no settings, clock or
    // database of this thread's. What the run learns is kept on this thread; the sending thread
    // hands it over.
    struct Run
    {
        QList<SmtpMail::Message> messages;
        QList<MergeStore::Card> cards;
        std::unique_ptr<SmtpMailSender> sender;
        SmtpMail::Account account;
        Outcome out;
        void stopped(int left)
        {
            out.stopped = true;
            out.unsent += left;
        }
    };
    auto run = std::make_shared<Run>();
    for (const MergeStore::Card &card : cards)
        run->messages << messageFor(card, subject, body, attachment);
    run->cards = cards;
    run->sender = SmtpMail::newSender();
    run->account = std::move(account);
    account.password.fill(u'\0');
    const int total = int(run->messages.size());
    // Runs on the sending thread; what it learns reaches the run and the window on this one.
    const auto send = [run, total](OffThread::Job &job) {
        const QString refused = run->sender->open(run->account);
        // The password is blanked as soon as the sign-on returns, whether it was refused or not.
        run->account.password.fill(u'\0');
        // A refusal while a stop was asked counts every message as unsent. Otherwise the refusal
        // is kept as signOn, nothing is counted, and ended() leaves the counts as they are.
        if (!refused.isEmpty()) {
            if (job.stopAsked())
                job.toWindow([run, total] { run->stopped(total); });
            else
                job.toWindow([run, refused] { run->out.signOn = refused; });
            return;
        }
        const auto told = [&job, total](int done) {
            job.progress(done, total,
                         QStringLiteral("Αποστολή e-mail: %1 από %2").arg(done).arg(total));
        };
        told(0);
        for (int i = 0; i < total; ++i) {
            if (job.stopAsked()) {
                // A stop before message i leaves total − i unsent; stopping before the third of 10
                // gives 8.
                job.toWindow([run, left = total - i] { run->stopped(left); });
                break;
            }
            const QString error = run->sender->send(run->messages.at(i));
            // Broken off by the stop: the server never said it took the message.
            const bool brokenOff = !error.isEmpty() && job.stopAsked();
            job.toWindow([run, i, error, brokenOff] {
                Outcome &out = run->out;
                const MergeStore::Card &card = run->cards.at(i);
                if (brokenOff)
                    run->stopped(1);
                else if (error.isEmpty())
                    ++out.sent;
                else if (out.failed++ == 0)
                    out.firstError =
                        QStringLiteral("%1 %2: %3")
                            .arg(card.surname, card.firstName,
                                 SystemMessage::greek(error, SystemMessage::Area::Mail));
            });
            told(i + 1);
        }
        // The connection is closed after the loop, also when a stop broke it off.
        run->sender->close();
    };
    const auto ended = [run, total, then = std::move(then)](bool whole) {
        // A run that never started (another job held the window) or stopped before it counted
        // every message: what is left is unsent.
        Outcome &out = run->out;
        // On a run that did not end whole and had no refused sign-on, whatever was counted neither
        // sent, failed nor unsent becomes unsent. For example, with 10 messages, 3 sent and 1
        // failed, 6 are added.
        if (!whole && out.signOn.isEmpty() && out.sent + out.failed + out.unsent < total)
            run->stopped(total - out.sent - out.failed - out.unsent);
        then(out);
    };
    // The progress window's stop calls the sender's stop. When the job cannot start, ended(false)
    // counts all messages unsent, `then` is told at once, and run returns false.
    if (OffThread::start(owner,
                         {QStringLiteral("Σύνδεση με τον διακομιστή αλληλογραφίας..."), true,
                          [run] { run->sender->stop(); }},
                         send, [ended](const OffThread::Ended &e) { ended(e.whole); }))
        return true;
    ended(false);
    return false;
}

QString closingText(const Outcome &outcome, const QList<Skipped> &skipped)
{
    QString text;
    if (outcome.stopped)
        text = QStringLiteral("Η αποστολή της ηλεκτρονικής αλληλογραφίας διακόπηκε!");
    else if (outcome.failed > 0)
        text = QStringLiteral("Η αποστολή της ηλεκτρονικής αλληλογραφίας τελείωσε με λάθη!");
    else
        text = QStringLiteral("Η αποστολή της ηλεκτρονικής αλληλογραφίας ολοκληρώθηκε!!! ");
    text += QStringLiteral("\r\nΜηνύματα που στάλθηκαν: %1\r\nΜηνύματα που απέτυχαν: %2")
                .arg(outcome.sent)
                .arg(outcome.failed);
    // The unsent count is shown only for a stopped run.
    if (outcome.stopped)
        text += QStringLiteral("\r\nΜηνύματα που δεν στάλθηκαν: %1").arg(outcome.unsent);
    if (!outcome.firstError.isEmpty())
        text += QStringLiteral("\r\n\r\nΤο πρώτο λάθος: ") + outcome.firstError;
    if (skipped.isEmpty())
        return text;
    text += QStringLiteral("\r\n\r\nΚάρτες που παραλείφθηκαν: %1").arg(skipped.size());
    // At most SkippedListed cards are named, each with its trimmed name and reason; the rest are
    // only counted in the line that follows.
    for (qsizetype i = 0; i < std::min<qsizetype>(skipped.size(), SkippedListed); ++i) {
        const Skipped &s = skipped.at(i);
        QString why;
        switch (s.why) {
        case Skip::NoAddress:
            why = QStringLiteral("χωρίς διεύθυνση e-mail");
            break;
        case Skip::LineBreak:
            why = QStringLiteral("αλλαγή γραμμής στη διεύθυνση");
            break;
        case Skip::TwoAddresses:
            why = QStringLiteral("περισσότερες από μία διευθύνσεις");
            break;
        case Skip::NotAnAddress:
            why = QStringLiteral("άκυρη διεύθυνση");
            break;
        }
        text += QStringLiteral("\r\n") + s.name.trimmed() + QStringLiteral(": ") + why;
    }
    if (skipped.size() > SkippedListed)
        text += QStringLiteral("\r\n... και άλλες %1").arg(skipped.size() - SkippedListed);
    return text;
}

} // namespace MergeMail
