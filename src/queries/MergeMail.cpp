#include "queries/MergeMail.h"

#include "core/MainMod.h"
#include "platform/Settings.h"
#include "platform/SmtpMailSender.h"
#include "platform/SystemMessage.h"
#include "platform/WaitCursor.h"
#include "printing/PrintGrid.h"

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
    const QString address = card.email.trimmed();
    return SmtpMail::isPlainAddress(address) ? address : QString();
}

Store::Result<QList<MergeStore::Card>> recipients(const QList<qint64> &codes)
{
    QList<MergeStore::Card> out;
    for (const qint64 code : codes) {
        const auto card = MergeStore::card(MainMod::gConn(), code);
        if (!card.ok())
            return Store::failure<QList<MergeStore::Card>>(card.error);
        if (card.value && !addressOf(*card.value).isEmpty())
            out << *card.value;
    }
    return Store::success(out);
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

QString closingText(const Outcome &outcome)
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
    return text;
}

} // namespace MergeMail
