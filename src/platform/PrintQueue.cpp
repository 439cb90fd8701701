/*
 * Asks the CUPS print system about a printer's queue and the jobs sent to it, and turns the
 * answers into Greek sentences. libcups is loaded on first use by lib(), and every entry point
 * checks its error first, treating a missing library or function as no print system. status()
 * sends one printer-attributes request and reports the printer as gone, refusing, stopped or
 * unreachable. lastJob() is meant to be called before a printout and handedOver() after it: jobs
 * with a newer id and the same title show whether the job arrived and in what state.
 */
#include "platform/PrintQueue.h"

#include "platform/LateLibrary.h"

#include <cups/cups.h>

#include <algorithm>
#include <iterator>

namespace PrintQueue {

namespace {

// libcups is loaded when the queue is first asked, at the first printout, when Qt's print
// support loads it too; at start-up it would bring TLS, Kerberos and Avahi for nothing.
struct Cups
{
    decltype(&::cupsLastError) lastError = nullptr;
    decltype(&::cupsGetJobs2) getJobs2 = nullptr;
    decltype(&::cupsFreeJobs) freeJobs = nullptr;
    decltype(&::cupsDoRequest) doRequest = nullptr;
    decltype(&::ippNewRequest) newRequest = nullptr;
    decltype(&::ippAddString) addString = nullptr;
    decltype(&::ippAddStrings) addStrings = nullptr;
    decltype(&::ippFindAttribute) findAttribute = nullptr;
    decltype(&::ippGetInteger) getInteger = nullptr;
    decltype(&::ippGetBoolean) getBoolean = nullptr;
    decltype(&::ippGetString) getString = nullptr;
    decltype(&::ippDelete) deleteIpp = nullptr;
    decltype(&::httpAssembleURIf) assembleUri = nullptr;
    decltype(&::ippPort) port = nullptr;
    decltype(&::cupsServer) server = nullptr;
    QString error;

    Cups()
    {
        // LateLibrary keeps its library loaded, so the looked-up pointers stay valid after this
        // local object goes.
        LateLibrary cups("libcups.so.2");
        cups.load(lastError, "cupsLastError");
        cups.load(getJobs2, "cupsGetJobs2");
        cups.load(freeJobs, "cupsFreeJobs");
        cups.load(doRequest, "cupsDoRequest");
        cups.load(newRequest, "ippNewRequest");
        cups.load(addString, "ippAddString");
        cups.load(addStrings, "ippAddStrings");
        cups.load(findAttribute, "ippFindAttribute");
        cups.load(getInteger, "ippGetInteger");
        cups.load(getBoolean, "ippGetBoolean");
        cups.load(getString, "ippGetString");
        cups.load(deleteIpp, "ippDelete");
        cups.load(assembleUri, "httpAssembleURIf");
        cups.load(port, "ippPort");
        cups.load(server, "cupsServer");
        // Empty only when the library loaded and all fifteen functions were found; otherwise it
        // holds the first reason met.
        error = cups.error();
    }
};

const Cups &lib()
{
    // A function-local static, so the library is loaded at the first call from any thread and then
    // only once.
    static const Cups loaded;
    return loaded;
}

QString named(const QString &printer)
{
    return QStringLiteral("«%1»").arg(printer);
}

// The administrator's reason (`cupsdisable -r`, `cupsreject -r`), or nothing where the print
// system only put its own English word for the state.
QString adminReason(const char *message)
{
    const QString text = QString::fromUtf8(message ? message : "").trimmed();
    // The comparison ignores case and is made after trimming: "paused" gives nothing, while an
    // administrator's "Toner out" is kept.
    for (const char *own : {"Paused", "Rejecting Jobs", "Rejecting Jobs.", "Accepting Jobs",
                            "Accepting Jobs.", "Ready", "Idle"})
        if (text.compare(QLatin1String(own), Qt::CaseInsensitive) == 0)
            return {};
    return text;
}

QString withReason(const QString &sentence, const QString &reason, const QString &after)
{
    // For example, sentence "S", an empty reason and "." give "S."; the reason "r" gives "S: r.".
    return reason.isEmpty() ? sentence + after : sentence + QStringLiteral(": ") + reason + after;
}

QString gone(const QString &printer)
{
    return QStringLiteral("Ο εκτυπωτής %1 δεν υπάρχει πια στο σύστημα εκτύπωσης.")
        .arg(named(printer));
}

QString unreachable(const QString &printer)
{
    return QStringLiteral("Το σύστημα εκτύπωσης δεν απαντά: η εργασία δεν μπορεί να φτάσει στον "
                          "εκτυπωτή %1. Ελέγξτε ότι η υπηρεσία εκτύπωσης (CUPS) λειτουργεί.")
        .arg(named(printer));
}

// The jobs of this user on the queue, newest last; false when the queue could not be asked.
template<class Each> bool eachJob(const QString &printer, Each each)
{
    if (!lib().error.isEmpty())
        return false;
    cups_job_t *jobs = nullptr;
    const QByteArray name = printer.toUtf8();
    const int count =
        lib().getJobs2(CUPS_HTTP_DEFAULT, &jobs, name.constData(), 1, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i)
        if (!each(jobs[i]))
            break;
    lib().freeJobs(count, jobs);
    // Statuses below the first client error are success codes, so the listing counts as asked only
    // when both the count and the last status say so.
    return count >= 0 && lib().lastError() < IPP_STATUS_ERROR_BAD_REQUEST;
}

} // namespace

Status status(const QString &printer)
{
    if (!lib().error.isEmpty())
        return {State::Unreachable,
                QStringLiteral("Το σύστημα εκτύπωσης (CUPS) δεν είναι εγκατεστημένο σε αυτόν τον "
                               "υπολογιστή.\n(") +
                    lib().error + u')'};
    // One request for the three attributes: a moment on a local print system.
    const QByteArray name = printer.toUtf8();
    char uri[1024];
    // The URI names the printer's queue on the local server at the library's IPP port; the
    // printer's name is escaped into the path.
    lib().assembleUri(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                      lib().port(), "/printers/%s", name.constData());
    ipp_t *request = lib().newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    lib().addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char *const wanted[] = {"printer-state", "printer-state-message",
                                         "printer-is-accepting-jobs"};
    lib().addStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                     int(std::size(wanted)), nullptr, wanted);
    ipp_t *response = lib().doRequest(CUPS_HTTP_DEFAULT, request, "/");
    const ipp_status_t answered = lib().lastError();
    // A printer the print system found on the network but has made no queue for yet answers
    // "not found" until its first job makes one: whether the job was taken is asked after it.
    if (!response && answered != IPP_STATUS_ERROR_NOT_FOUND)
        return {State::Unreachable, unreachable(printer)};
    // s keeps its default value when the printer accepts jobs and is not stopped, and also when a
    // response came with an error status other than not found.
    Status s;
    if (answered == IPP_STATUS_ERROR_NOT_FOUND) {
        s = {State::Gone, gone(printer)};
    } else if (answered < IPP_STATUS_ERROR_BAD_REQUEST) {
        ipp_attribute_t *accepting =
            lib().findAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
        ipp_attribute_t *state = lib().findAttribute(response, "printer-state", IPP_TAG_ENUM);
        ipp_attribute_t *message =
            lib().findAttribute(response, "printer-state-message", IPP_TAG_ZERO);
        const QString reason =
            adminReason(message ? lib().getString(message, 0, nullptr) : nullptr);
        // Refusal is tested before the stopped state, so a printer that is both stopped and
        // rejecting jobs is reported as refusing.
        if (accepting && !lib().getBoolean(accepting, 0))
            s = {State::Refuses,
                 withReason(
                     QStringLiteral("Ο εκτυπωτής %1 δεν δέχεται εργασίες").arg(named(printer)),
                     reason, QStringLiteral("."))};
        else if (state && lib().getInteger(state, 0) == IPP_PSTATE_STOPPED)
            s = {State::Stopped,
                 withReason(QStringLiteral("Ο εκτυπωτής %1 είναι σταματημένος").arg(named(printer)),
                            reason, QStringLiteral("· η εργασία περιμένει."))};
    }
    lib().deleteIpp(response);
    return s;
}

QString refusal(const QString &printer)
{
    const Status s = status(printer);
    // Only refusing or unreachable are reasons not to send; a stopped queue still takes the job,
    // and a gone printer may get its queue from the job itself.
    return s.state == State::Refuses || s.state == State::Unreachable ? s.said : QString();
}

QString notAnswering()
{
    if (!lib().error.isEmpty())
        return {};
    // Without a server named (CUPS_SERVER, client.conf) or a socket of its own, the library
    // falls back on "localhost": a machine with no print system set up.
    const char *server = lib().server();
    // With no server named, no request is sent at all and nothing is reported.
    if (!server || QByteArrayView(server) == "localhost")
        return {};
    ipp_t *response =
        lib().doRequest(CUPS_HTTP_DEFAULT, lib().newRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    const ipp_status_t answered = lib().lastError();
    lib().deleteIpp(response);
    // Any response, or a not-found answer when no default printer is set, means the server
    // answered.
    if (response || answered == IPP_STATUS_ERROR_NOT_FOUND)
        return {};
    return QStringLiteral("Το σύστημα εκτύπωσης δεν απαντά: δεν τυπώνεται τίποτα. Ελέγξτε ότι η "
                          "υπηρεσία εκτύπωσης (CUPS) λειτουργεί.");
}

int lastJob(const QString &printer)
{
    int newest = 0;
    (void)eachJob(printer, [&](const cups_job_t &job) {
        // Stays 0 when there are no jobs or the queue could not be asked, so every job id counts
        // as newer after it.
        newest = std::max(newest, job.id);
        return true;
    });
    return newest;
}

Handed handedOver(const QString &printer, const QString &title, int before)
{
    const QByteArray wanted = title.toUtf8();
    bool found = false;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    int id = 0;
    const bool asked = eachJob(printer, [&](const cups_job_t &job) {
        // Only jobs newer than `before` whose title matches exactly as UTF-8 count; when several
        // match, the one with the highest id gives the state.
        if (job.id > before && job.id > id && job.title && wanted == job.title) {
            found = true;
            id = job.id;
            state = job.state;
        }
        return true;
    });
    // The printer's state is asked whether or not the job was found, since both the failure and
    // the stopped cases need it.
    const Status now = status(printer);
    if (!found) {
        // Checked in order: a printer that is gone, then a queue that could not be asked, then a
        // queue that refuses, and otherwise a plain refusal.
        if (now.state == State::Gone)
            return {now.said, {}};
        if (!asked || now.state == State::Unreachable)
            return {unreachable(printer), {}};
        if (now.state == State::Refuses) {
            // The queue's own sentence, said of this job.
            QString why = now.said;
            // The replaced words must match the sentence status() builds for a refusing printer,
            // or the queue's sentence is returned unchanged.
            why.replace(QStringLiteral("δεν δέχεται εργασίες"),
                        QStringLiteral("δεν δέχτηκε την εργασία"));
            return {why, {}};
        }
        return {QStringLiteral("Ο εκτυπωτής %1 δεν δέχτηκε την εργασία.").arg(named(printer)), {}};
    }
    if (state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED)
        return {QStringLiteral("Το σύστημα εκτύπωσης ακύρωσε την εργασία στον εκτυπωτή %1.")
                    .arg(named(printer)),
                {}};
    // A job waiting on a stopped printer is not an error: the first text stays empty and the
    // second carries the stopped sentence.
    if (now.state == State::Stopped && state < IPP_JSTATE_COMPLETED)
        return {{}, now.said};
    return {};
}

} // namespace PrintQueue
