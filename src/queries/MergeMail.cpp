#include "queries/MergeMail.h"

#include "core/MainMod.h"
#include "platform/Settings.h"
#include "platform/SmtpMailSender.h"
#include "platform/SystemMessage.h"
#include "platform/WaitCursor.h"
#include "printing/PrintGrid.h"

#include <algorithm>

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
    return QStringLiteral("Από ") + nl + owner("Name") + nl + owner("Address") + nl +
           owner("Phone") + nl + owner("Email") + nl + nl + u' ' + nl + PrintGrid::longDate() + nl +
           u' ' + nl + QStringLiteral("Προς,") + nl + QStringLiteral("κ. ") + card.surname + u' ' +
           card.firstName + nl + card.address + u' ' + card.city + u' ' + card.postCode + nl + nl +
           nl + nl + SmtpMail::crlf(body);
}

QString addressOf(const MergeStore::Card &card)
{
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

QString SendMail(SmtpMailSender &sender, const QString &address, const QString &subject,
                 const QString &body, const QString &fullName, const QString &attachment)
{
    SmtpMail::Message m;
    m.toAddress = address;
    m.toName = fullName;
    m.subject = subject;
    m.body = body;
    m.attachment = attachment;
    return sender.send(m);
}

Outcome run(SmtpMailSender &sender, const QList<MergeStore::Card> &cards, const QString &subject,
            const QString &body, const QString &attachment)
{
    Outcome out;
    WaitCursor wait;
    for (const MergeStore::Card &card : cards) {
        const QString error =
            SendMail(sender, addressOf(card), subject, MailText(card, body),
                     card.surname + QStringLiteral(", ") + card.firstName, attachment);
        if (error.isEmpty()) {
            ++out.sent;
            continue;
        }
        if (out.failed++ == 0)
            out.firstError = QStringLiteral("%1 %2: %3")
                                 .arg(card.surname, card.firstName, SystemMessage::greek(error));
    }
    return out;
}

QString closingText(const Outcome &outcome, const QList<Skipped> &skipped)
{
    QString text =
        outcome.failed > 0
            ? QStringLiteral("Η αποστολή της ηλεκτρονικής αλληλογραφίας τελείωσε με λάθη!")
            : QStringLiteral("Η αποστολή της ηλεκτρονικής αλληλογραφίας ολοκληρώθηκε!!! ");
    text += QStringLiteral("\r\nΜηνύματα που στάλθηκαν: %1\r\nΜηνύματα που απέτυχαν: %2")
                .arg(outcome.sent)
                .arg(outcome.failed);
    if (!outcome.firstError.isEmpty())
        text += QStringLiteral("\r\n\r\nΤο πρώτο λάθος: ") + outcome.firstError;
    if (skipped.isEmpty())
        return text;
    text += QStringLiteral("\r\n\r\nΚάρτες που παραλείφθηκαν: %1").arg(skipped.size());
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
