#include "platform/PrintQueue.h"

#include <cups/cups.h>

#include <algorithm>

namespace PrintQueue {

namespace {

QString named(const QString &printer)
{
    return QStringLiteral("«%1»").arg(printer);
}

QString lastError()
{
    const char *text = cupsLastErrorString();
    return text && *text ? QString::fromUtf8(text) : QString();
}

// The jobs of this user on the queue, newest last; calls `each` until it returns false.
template<class Each> void eachJob(const QString &printer, Each each)
{
    cups_job_t *jobs = nullptr;
    const QByteArray name = printer.toUtf8();
    const int count =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.constData(), 1, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i)
        if (!each(jobs[i]))
            break;
    cupsFreeJobs(count, jobs);
}

} // namespace

QString refusal(const QString &printer)
{
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    const QByteArray name = printer.toUtf8();
    cups_dest_t *dest = cupsGetDest(name.constData(), nullptr, count, dests);
    QString reason;
    if (!dest) {
        reason =
            QStringLiteral("Ο εκτυπωτής %1 δεν βρέθηκε στο σύστημα εκτύπωσης.").arg(named(printer));
    } else {
        const char *accepting =
            cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
        if (accepting && qstrcmp(accepting, "false") == 0) {
            reason = QStringLiteral("Ο εκτυπωτής %1 δεν δέχεται εργασίες.").arg(named(printer));
            const char *why =
                cupsGetOption("printer-state-message", dest->num_options, dest->options);
            if (why && *why)
                reason += u'\n' + QString::fromUtf8(why);
        }
    }
    cupsFreeDests(count, dests);
    return reason;
}

int lastJob(const QString &printer)
{
    int newest = 0;
    eachJob(printer, [&](const cups_job_t &job) {
        newest = std::max(newest, job.id);
        return true;
    });
    return newest;
}

QString handedOver(const QString &printer, const QString &title, int before)
{
    const QByteArray wanted = title.toUtf8();
    bool found = false;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    int id = 0;
    eachJob(printer, [&](const cups_job_t &job) {
        if (job.id > before && job.id > id && job.title && wanted == job.title) {
            found = true;
            id = job.id;
            state = job.state;
        }
        return true;
    });
    if (!found) {
        QString reason =
            QStringLiteral("Ο εκτυπωτής %1 δεν δέχτηκε την εργασία.").arg(named(printer));
        if (const QString why = lastError(); !why.isEmpty())
            reason += u'\n' + why;
        return reason;
    }
    if (state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED)
        return QStringLiteral("Το σύστημα εκτύπωσης ακύρωσε την εργασία στον εκτυπωτή %1.")
            .arg(named(printer));
    return {};
}

} // namespace PrintQueue
