#include "queries/MergeLetters.h"

#include "data/Database.h"
#include "kit/OffThread.h"
#include "platform/PrintSurface.h"
#include "platform/Settings.h"
#include "platform/SmtpMail.h"
#include "platform/SystemMessage.h"
#include "platform/UiServices.h"
#include "printing/PrintGrid.h"
#include "session/ErrorBox.h"
#include "session/MainMod.h"

#include <QPointer>
#include <algorithm>
#include <memory>

namespace MergeLetters {

namespace {

constexpr int HeadIndent = 500;
constexpr int BodyIndent = 1000;

QString owner(const char *key)
{
    return Settings::get(QStringLiteral("Settings"), QString::fromLatin1(key), QString());
}

// Whether a text fits the printable width from this indent on, in the surface's current font.
LineFit::Fits fitsFrom(const PrintSurface &p, int indent)
{
    return LineFit::within(p, p.printableWidth() - indent);
}

void print(PrintSurface &p, const QStringList &lines, int indent)
{
    for (const QString &text : lines) {
        p.setX(indent);
        p.print(text);
    }
}

void line(PrintSurface &p, const QString &text, int indent)
{
    print(p, LineFit::fitted(text, fitsFrom(p, indent)), indent);
}

QString situation()
{
    return QStringLiteral("Πρόβλημα κατά την εκτύπωση! ");
}

// The error box, with the question whether the remaining letters should still print.
bool goOnAfter(const QString &error)
{
    return Ui::msg(situation() + QStringLiteral("\n") + MainMod::gDataPath +
                       QStringLiteral(" Error: ") +
                       SystemMessage::greek(error, SystemMessage::Area::Printing) +
                       QStringLiteral("\n\nΝα συνεχιστεί η εκτύπωση των υπόλοιπων επιστολών;"),
                   MsgButtons::YesNo, MsgIcon::Critical,
                   QStringLiteral("Μήνυμα λάθους")) == MsgAnswer::Yes;
}

QString jobName()
{
    return QStringLiteral("Συγχώνευση Αλληλογραφίας");
}

} // namespace

QStringList wrappedLines(const QString &body)
{
    QString rest = SmtpMail::crlf(body);
    QStringList pieces;
    while (rest.size() > LineLength) {
        qsizetype at = -1;
        for (qsizetype i = LineLength - 1; i >= 0; --i) {
            if (rest.at(i) == u' ' || rest.at(i) == u'\r') {
                at = i;
                break;
            }
        }
        if (at < 0) {
            // One word longer than a line: cut it where the line ends.
            pieces << rest.left(LineLength);
            rest.remove(0, LineLength);
            continue;
        }
        pieces << rest.left(at);
        const bool crlf = rest.at(at) == u'\r' && at + 1 < rest.size() && rest.at(at + 1) == u'\n';
        rest.remove(0, at + (crlf ? 2 : 1));
    }
    pieces << rest;
    QStringList lines;
    for (const QString &piece : std::as_const(pieces))
        lines << piece.split(QStringLiteral("\r\n"));
    return lines;
}

QStringList wrappedLines(const QString &body, const LineFit::Fits &fits)
{
    QStringList lines;
    for (const QString &text : wrappedLines(body))
        lines << LineFit::fitted(text, fits);
    return lines;
}

void PrintWrapped(PrintSurface &p, const QString &body)
{
    p.print();
    print(p, wrappedLines(body, fitsFrom(p, BodyIndent)), BodyIndent);
}

void PrintLetter(PrintSurface &p, const MergeStore::Card &card, const QString &body)
{
    p.setFont(PrintFont{QStringLiteral("Tahoma"), 14, true});
    line(p, owner("Name"), HeadIndent);
    p.setBold(false);
    p.setFontSize(12);
    line(p, owner("Address"), HeadIndent);
    line(p, owner("Phone"), HeadIndent);
    line(p, owner("Email"), HeadIndent);
    p.print();
    p.setFontSize(10);
    line(p, PrintGrid::longDate(), HeadIndent);
    p.print();
    line(p, QStringLiteral("Προς,"), HeadIndent);
    line(p, QStringLiteral("κ. ") + card.surname + u' ' + card.firstName, HeadIndent);
    line(p, card.address + u' ' + card.city + u' ' + card.postCode, HeadIndent);
    p.print();
    PrintWrapped(p, body);
}

namespace {

// A run of letters, kept on the window's thread from the read of the cards to the end of the
// shared PDF.
struct Letters
{
    QList<qint64> codes;
    QString body;
    QList<Store::Result<MergeStore::Card>> cards;
    Outcome out;
    // Without a printer every letter goes into one PDF, each from a new sheet, rather than one
    // file a letter.
    std::unique_ptr<PrintSurface> shared;
    int onShared = 0;
    bool told = false;
    qsizetype next = 0;
    std::function<void(const Outcome &)> then;
};

// Prints the next letter; false once there is none left or the run must stop.
bool printNext(Letters &run, OffThread::Job &job)
{
    const QList<qint64> &codes = run.codes;
    Outcome &out = run.out;
    if (run.next >= codes.size())
        return false;
    const qsizetype i = run.next++;
    job.progress(i + 1, codes.size(),
                 QStringLiteral("Επιστολή %1 από %2").arg(i + 1).arg(codes.size()));
    const auto &card = run.cards.at(i);
    if (card.ok() && !card.value)
        return true;
    QString error = card.error;
    if (card.ok()) {
        try {
            if (run.shared) {
                run.shared->newPage();
                PrintLetter(*run.shared, *card.value, run.body);
                ++run.onShared;
            } else {
                std::unique_ptr<PrintSurface> surface = PrintJobs::openDefault(jobName());
                try {
                    PrintLetter(*surface, *card.value, run.body);
                    if (!surface->pdfInstead().isEmpty()) {
                        run.shared = std::move(surface);
                        run.onShared = 1;
                    } else {
                        surface->endDocument();
                        ++out.printed;
                        if (!surface->waiting().isEmpty())
                            out.waiting = surface->waiting();
                    }
                } catch (...) {
                    surface->abort();
                    throw;
                }
            }
        } catch (const PrintCancelled &) {
            // No PDF wanted with the print system not answering.
            out.cancelled = true;
            return false;
        } catch (const PrintError &e) {
            error = e.description();
        } catch (const std::exception &e) {
            error = QString::fromLocal8Bit(e.what());
        }
    }
    if (error.isEmpty())
        return true;
    ++out.failed;
    if (run.told)
        return true;
    run.told = true;
    if (i + 1 < codes.size()) {
        if (!goOnAfter(error)) {
            out.stopped = true;
            return false;
        }
    } else {
        ErrorBox::show(situation(), error);
    }
    return true;
}

// The gathered letters go into the file page by page as a job, the window live meanwhile.
void endShared(QObject *owner, const std::shared_ptr<Letters> &run)
{
    struct Finishing
    {
        bool done = false;
        bool cancelled = false;
        QString error;
    };
    auto ended = std::make_shared<Finishing>();
    const auto finish = [run, ended](const OffThread::Ended &) {
        Outcome &out = run->out;
        if (ended->done) {
            out.printed += run->onShared;
            out.pdf = run->shared->pdfInstead();
            out.pdfChosen = run->shared->pdfChosen();
        } else if (ended->cancelled) {
            out.cancelled = true;
        } else {
            out.failed += run->onShared;
            ErrorBox::show(situation(), ended->error);
        }
        run->then(out);
    };
    PrintSurface *surface = run->shared.get();
    if (!OffThread::start(
            owner, {{}, true, {}},
            [surface, ended](OffThread::Job &job) {
                surface->setPageProgress([&job](int page, int pages) {
                    job.progress(
                        page, pages,
                        QStringLiteral("Στον εκτυπωτή: σελίδα %1 από %2").arg(page).arg(pages));
                    return !job.stopAsked();
                });
                try {
                    surface->endDocument();
                    ended->done = true;
                } catch (const PrintCancelled &) {
                    surface->abort();
                    ended->cancelled = true;
                } catch (const PrintError &e) {
                    surface->abort();
                    ended->error = e.description();
                }
                surface->setPageProgress({});
            },
            finish)) {
        run->shared->abort();
        ended->cancelled = true;
        finish({});
    }
}

} // namespace

void run(QObject *owner, const QList<qint64> &codes, const QString &body,
         std::function<void(const Outcome &)> then)
{
    auto run = std::make_shared<Letters>();
    run->codes = codes;
    run->body = body;
    run->then = std::move(then);
    const auto cancelled = [run] {
        // Stopped, the file could not be opened (said already) or another job runs: no letter
        // is printed, and no part of a PDF is left behind.
        if (run->shared)
            run->shared->abort();
        run->out.cancelled = true;
        run->then(run->out);
    };
    // The progress window counts the letters; its "Ακύρωση" stops before the next letter, and
    // letters gathered into one PDF are then dropped with it.
    const auto print = [owner = QPointer<QObject>(owner), run, cancelled] {
        const bool started = OffThread::startSliced(
            owner, {{}, true, {}}, [run](OffThread::Job &job) { return printNext(*run, job); },
            [owner, run, cancelled](const OffThread::Ended &ended) {
                if (!ended.whole || run->out.cancelled) {
                    cancelled();
                    return;
                }
                if (run->shared)
                    endShared(owner, run);
                else
                    run->then(run->out);
            });
        if (!started)
            cancelled();
    };
    // The cards are read first on a connection of their own, the window live meanwhile; a card
    // deleted meanwhile reads as none.
    if (!OffThread::withConnection(
            owner, {QStringLiteral("Ανάγνωση καρτελών..."), true, {}},
            Database::fileOf(MainMod::gConn()),
            [run](OffThread::Job &job, const QSqlDatabase &db) {
                run->cards.reserve(run->codes.size());
                for (qsizetype i = 0; i < run->codes.size() && !job.stopAsked(); ++i) {
                    job.progress(i + 1, run->codes.size());
                    run->cards << MergeStore::card(db, run->codes.at(i));
                }
            },
            [print, cancelled](const OffThread::Ended &ended) {
                if (ended.whole)
                    print();
                else
                    cancelled();
            }))
        cancelled();
}

QString closingText(const Outcome &outcome)
{
    QString text;
    if (outcome.stopped || outcome.cancelled)
        text = QStringLiteral("Η εκτύπωση της συγχώνευσης αλληλογραφίας διακόπηκε!");
    else if (outcome.failed > 0)
        text = QStringLiteral("Η εκτύπωση της συγχώνευσης αλληλογραφίας τελείωσε με λάθη!");
    else if (!outcome.waiting.isEmpty())
        text = outcome.waiting;
    else if (outcome.pdfChosen)
        text = QStringLiteral("Το σύστημα εκτύπωσης δεν απάντησε: δεν τυπώθηκε καμία επιστολή.");
    else
        text = QStringLiteral("Η εκτύπωση της συγχώνευσης αλληλογραφίας ολοκληρώθηκε!!! ");
    // Letters at a stopped printer are not printed yet: they are counted as waiting; those of a
    // PDF chosen in place of a print system that did not answer, as in the file.
    text += (!outcome.waiting.isEmpty() ? QStringLiteral("\r\nΕπιστολές που περιμένουν: %1")
             : outcome.pdfChosen ? QStringLiteral("\r\nΕπιστολές στο αρχείο: %1")
                                 : QStringLiteral("\r\nΕπιστολές που εκτυπώθηκαν: %1"))
                .arg(outcome.printed) +
            QStringLiteral("\r\nΕπιστολές που απέτυχαν: %1").arg(outcome.failed);
    if (!outcome.pdf.isEmpty())
        text += (outcome.pdfChosen
                     ? QStringLiteral("\r\n\r\nΟι επιστολές γράφτηκαν στο αρχείο\r\n")
                     : QStringLiteral("\r\n\r\nΔεν υπάρχει εκτυπωτής: οι επιστολές γράφτηκαν στο "
                                      "αρχείο\r\n")) +
                outcome.pdf;
    return text;
}

} // namespace MergeLetters
