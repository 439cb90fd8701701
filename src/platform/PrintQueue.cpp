#include "platform/PrintQueue.h"

#include "platform/LateLibrary.h"

#include <cups/cups.h>

#include <algorithm>

namespace PrintQueue {

namespace {

// libcups is loaded when the queue is first asked, at the first printout, when Qt's print
// support loads it too; at start-up it would bring TLS, Kerberos and Avahi for nothing.
struct Cups
{
    decltype(&::cupsLastErrorString) lastErrorString = nullptr;
    decltype(&::cupsGetJobs2) getJobs2 = nullptr;
    decltype(&::cupsFreeJobs) freeJobs = nullptr;
    decltype(&::cupsGetDests2) getDests2 = nullptr;
    decltype(&::cupsGetDest) getDest = nullptr;
    decltype(&::cupsGetOption) getOption = nullptr;
    decltype(&::cupsFreeDests) freeDests = nullptr;
    QString error;

    Cups()
    {
        LateLibrary cups("libcups.so.2");
        cups.load(lastErrorString, "cupsLastErrorString");
        cups.load(getJobs2, "cupsGetJobs2");
        cups.load(freeJobs, "cupsFreeJobs");
        cups.load(getDests2, "cupsGetDests2");
        cups.load(getDest, "cupsGetDest");
        cups.load(getOption, "cupsGetOption");
        cups.load(freeDests, "cupsFreeDests");
        error = cups.error();
    }
};

const Cups &lib()
{
    static const Cups loaded;
    return loaded;
}

QString named(const QString &printer)
{
    return QStringLiteral("«%1»").arg(printer);
}

QString lastError()
{
    if (!lib().error.isEmpty())
        return lib().error;
    const char *text = lib().lastErrorString();
    return text && *text ? QString::fromUtf8(text) : QString();
}

// The jobs of this user on the queue, newest last; calls `each` until it returns false.
template<class Each> void eachJob(const QString &printer, Each each)
{
    if (!lib().error.isEmpty())
        return;
    cups_job_t *jobs = nullptr;
    const QByteArray name = printer.toUtf8();
    const int count =
        lib().getJobs2(CUPS_HTTP_DEFAULT, &jobs, name.constData(), 1, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i)
        if (!each(jobs[i]))
            break;
    lib().freeJobs(count, jobs);
}

} // namespace

QString refusal(const QString &printer)
{
    if (!lib().error.isEmpty())
        return QStringLiteral("Το σύστημα εκτύπωσης δεν είναι διαθέσιμο: ") + lib().error;
    cups_dest_t *dests = nullptr;
    const int count = lib().getDests2(CUPS_HTTP_DEFAULT, &dests);
    const QByteArray name = printer.toUtf8();
    cups_dest_t *dest = lib().getDest(name.constData(), nullptr, count, dests);
    QString reason;
    if (!dest) {
        reason =
            QStringLiteral("Ο εκτυπωτής %1 δεν βρέθηκε στο σύστημα εκτύπωσης.").arg(named(printer));
    } else {
        const char *accepting =
            lib().getOption("printer-is-accepting-jobs", dest->num_options, dest->options);
        if (accepting && qstrcmp(accepting, "false") == 0) {
            reason = QStringLiteral("Ο εκτυπωτής %1 δεν δέχεται εργασίες.").arg(named(printer));
            const char *why =
                lib().getOption("printer-state-message", dest->num_options, dest->options);
            if (why && *why)
                reason += u'\n' + QString::fromUtf8(why);
        }
    }
    lib().freeDests(count, dests);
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
