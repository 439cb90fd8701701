/*
 * Stands in for the program's dialogs and desktop services in tests. Each kind of dialog has its
 * own first-in, first-out queue of answers that a test fills beforehand with the push functions.
 * Every call is also written to a record that the test can read afterwards. A dialog with no
 * queued answer reports a failure through fail and returns the cancel result for its kind.
 * clearRecords empties the records but leaves the answers still queued, and pendingAnswers and
 * pendingDescription show what no dialog used up.
 */
#include "support/ScriptedUi.h"

#include "platform/SafeUrl.h"

#include <QFileInfo>
#include <QPrinter>
#include <QTest>

namespace {

// Tells whether `a` is one of the buttons that the set `b` shows. YesNoCancel offers every answer
// except Ok.
bool offered(MsgButtons b, MsgAnswer a)
{
    switch (b) {
    case MsgButtons::Ok:
        return a == MsgAnswer::Ok;
    case MsgButtons::OkCancel:
        return a == MsgAnswer::Ok || a == MsgAnswer::Cancel;
    case MsgButtons::YesNo:
        return a == MsgAnswer::Yes || a == MsgAnswer::No;
    case MsgButtons::YesNoCancel:
        return a != MsgAnswer::Ok;
    }
    return false;
}

// What closing the box gives, for a box nobody scripted.
MsgAnswer cancelOf(MsgButtons b)
{
    switch (b) {
    case MsgButtons::Ok:
        return MsgAnswer::Ok;
    case MsgButtons::YesNo:
        return MsgAnswer::No;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel:
        break;
    }
    return MsgAnswer::Cancel;
}

} // namespace

// Names used in failure messages, matching the enumerators.
QString describe(MsgButtons b)
{
    switch (b) {
    case MsgButtons::Ok:
        return QStringLiteral("Ok");
    case MsgButtons::OkCancel:
        return QStringLiteral("OkCancel");
    case MsgButtons::YesNo:
        return QStringLiteral("YesNo");
    case MsgButtons::YesNoCancel:
        return QStringLiteral("YesNoCancel");
    }
    return {};
}

QString describe(MsgIcon i)
{
    switch (i) {
    case MsgIcon::None:
        return QStringLiteral("None");
    case MsgIcon::Critical:
        return QStringLiteral("Critical");
    case MsgIcon::Exclamation:
        return QStringLiteral("Exclamation");
    case MsgIcon::Information:
        return QStringLiteral("Information");
    case MsgIcon::Question:
        return QStringLiteral("Question");
    }
    return {};
}

QString describe(MsgAnswer a)
{
    switch (a) {
    case MsgAnswer::Ok:
        return QStringLiteral("Ok");
    case MsgAnswer::Cancel:
        return QStringLiteral("Cancel");
    case MsgAnswer::Yes:
        return QStringLiteral("Yes");
    case MsgAnswer::No:
        return QStringLiteral("No");
    }
    return {};
}

// The scripted clock starts at a fixed moment rather than the machine's, so results that depend on
// the time stay the same from run to run.
ScriptedUi::ScriptedUi()
    : m_now(QDate(2024, 3, 15), QTime(10, 0))
{
}

void ScriptedUi::pushAnswer(MsgAnswer answer)
{
    m_answers.enqueue(answer);
}
void ScriptedUi::pushInput(const QString &text)
{
    m_inputAnswers.enqueue(text);
}
void ScriptedUi::pushInputCancel()
{
    m_inputAnswers.enqueue(std::nullopt);
}
void ScriptedUi::pushFile(const QString &path)
{
    m_fileAnswers.enqueue(path);
}
void ScriptedUi::pushFolder(const QString &path)
{
    m_folderAnswers.enqueue(path);
}
void ScriptedUi::pushFont(const QFont &font)
{
    m_fontAnswers.enqueue(font);
}
void ScriptedUi::pushFontCancel()
{
    m_fontAnswers.enqueue(std::nullopt);
}
void ScriptedUi::pushColour(const QColor &colour)
{
    m_colourAnswers.enqueue(colour);
}
void ScriptedUi::pushColourCancel()
{
    m_colourAnswers.enqueue(std::nullopt);
}
void ScriptedUi::pushPrintToPdf(const QString &pdfPath)
{
    m_printAnswers.enqueue(pdfPath);
}
void ScriptedUi::pushPrintCancel()
{
    // An empty path in the print queue means Cancel in printDialog.
    m_printAnswers.enqueue(QString());
}
void ScriptedUi::pushPrintToPrinter()
{
    // toPrinter is a marker path that printDialog reads as "a printer was chosen" rather than as a
    // PDF file.
    m_printAnswers.enqueue(toPrinter);
}
void ScriptedUi::onMessage(std::function<void(const Message &)> hook)
{
    m_onMessage = std::move(hook);
}

// Returns a default-built Message when no box has been shown yet.
ScriptedUi::Message ScriptedUi::lastMessage() const
{
    return m_messages.isEmpty() ? Message{} : m_messages.constLast();
}

QStringList ScriptedUi::messageTexts() const
{
    QStringList texts;
    for (const Message &m : m_messages)
        texts.append(m.text);
    return texts;
}

int ScriptedUi::pendingAnswers() const
{
    return int(m_answers.size() + m_inputAnswers.size() + m_fileAnswers.size() +
               m_folderAnswers.size() + m_fontAnswers.size() + m_colourAnswers.size() +
               m_printAnswers.size());
}

// Lists only the non-empty queues, for example "2 message answer(s), 1 file(s)", or returns an
// empty string when nothing is left.
QString ScriptedUi::pendingDescription() const
{
    QStringList parts;
    auto add = [&](qsizetype n, const char *what) {
        if (n > 0)
            parts.append(QStringLiteral("%1 %2").arg(n).arg(QLatin1String(what)));
    };
    add(m_answers.size(), "message answer(s)");
    add(m_inputAnswers.size(), "input(s)");
    add(m_fileAnswers.size(), "file(s)");
    add(m_folderAnswers.size(), "folder(s)");
    add(m_fontAnswers.size(), "font(s)");
    add(m_colourAnswers.size(), "colour(s)");
    add(m_printAnswers.size(), "print answer(s)");
    return parts.join(QStringLiteral(", "));
}

// Queued answers are kept, so a test can clear what earlier steps recorded without losing the
// answers it scripted for later ones.
void ScriptedUi::clearRecords()
{
    m_messages.clear();
    m_inputs.clear();
    m_files.clear();
    m_folders.clear();
    m_fontDialogs = m_colourDialogs = m_printDialogs = m_beeps = 0;
    m_urls.clear();
    m_refusedUrls.clear();
    m_programs.clear();
    m_sounds.clear();
    m_attentions.clear();
    m_failures.clear();
}

// When unscripted boxes are set to be cancelled, the event is only noted in m_unscripted and is
// neither a failure nor a warning. Outside a test function, such as during set-up, QTest::qFail
// cannot be used, so a warning is printed instead.
void ScriptedUi::fail(const QString &what)
{
    if (m_cancelUnscripted) {
        m_unscripted.append(what);
        return;
    }
    m_failures.append(what);
    if (QTest::currentTestFunction())
        QTest::qFail(qPrintable(QStringLiteral("ScriptedUi: ") + what), __FILE__, __LINE__);
    else
        qWarning("ScriptedUi: %s", qPrintable(what));
}

MsgAnswer ScriptedUi::message(const QString &text, MsgButtons buttons, MsgIcon icon,
                              const QString &title)
{
    const Message m{text, buttons, icon, title};
    m_messages.append(m);
    // The hook sees every box, Ok boxes included, after it has been recorded and before any answer
    // is taken.
    if (m_onMessage)
        m_onMessage(m);
    // An Ok-only box takes no answer from the queue, so scripts queue answers only for boxes that
    // ask a question.
    if (buttons == MsgButtons::Ok)
        return MsgAnswer::Ok;
    if (m_answers.isEmpty()) {
        fail(QStringLiteral("unexpected %1 message \"%2\"").arg(describe(buttons), text));
        return cancelOf(buttons);
    }
    const MsgAnswer a = m_answers.dequeue();
    // An answer the box does not offer is still taken off the queue, so the answers after it keep
    // their places.
    if (!offered(buttons, a)) {
        fail(QStringLiteral("answer %1 is not offered by the %2 message \"%3\"")
                 .arg(describe(a), describe(buttons), text));
        return cancelOf(buttons);
    }
    return a;
}

// A queued std::nullopt, from pushInputCancel, is returned as it is: the box was cancelled.
std::optional<QString> ScriptedUi::input(const QString &prompt, const QString &title,
                                         const QString &def)
{
    m_inputs.append({prompt, title, def});
    if (m_inputAnswers.isEmpty()) {
        fail(QStringLiteral("unexpected input box \"%1\"").arg(prompt));
        return std::nullopt;
    }
    return m_inputAnswers.dequeue();
}

QString ScriptedUi::file(const FileDialogOptions &opts, bool save)
{
    m_files.append({save, opts});
    if (m_fileAnswers.isEmpty()) {
        fail(QStringLiteral("unexpected %1 dialog \"%2\"")
                 .arg(save ? QStringLiteral("save") : QStringLiteral("open"), opts.title));
        return {};
    }
    // For example, "report" with defaultExt "pdf" becomes "report.pdf", while "report.txt" and an
    // empty path, which is a cancel, stay unchanged.
    QString path = m_fileAnswers.dequeue();
    // As the real dialog does: a save name without a suffix gets the default extension.
    if (save && !path.isEmpty() && !opts.defaultExt.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + opts.defaultExt;
    return path;
}

QString ScriptedUi::openFile(const FileDialogOptions &opts)
{
    return file(opts, false);
}

QString ScriptedUi::saveFile(const FileDialogOptions &opts)
{
    return file(opts, true);
}

QString ScriptedUi::folder(const QString &title, const QString &start)
{
    m_folders.append({title, start});
    if (m_folderAnswers.isEmpty()) {
        fail(QStringLiteral("unexpected folder dialog \"%1\"").arg(title));
        return {};
    }
    return m_folderAnswers.dequeue();
}

std::optional<QFont> ScriptedUi::font(const QFont &)
{
    ++m_fontDialogs;
    if (m_fontAnswers.isEmpty()) {
        fail(QStringLiteral("unexpected font dialog"));
        return std::nullopt;
    }
    return m_fontAnswers.dequeue();
}

std::optional<QColor> ScriptedUi::colour(const QColor &)
{
    ++m_colourDialogs;
    if (m_colourAnswers.isEmpty()) {
        fail(QStringLiteral("unexpected colour dialog"));
        return std::nullopt;
    }
    return m_colourAnswers.dequeue();
}

// The hook can inspect or change the printer before any answer is taken, and it runs even for an
// unscripted dialog.
bool ScriptedUi::printDialog(QPrinter &printer)
{
    ++m_printDialogs;
    if (m_onPrintDialog)
        m_onPrintDialog(printer);
    if (m_printAnswers.isEmpty()) {
        fail(QStringLiteral("unexpected print dialog"));
        return false;
    }
    const QString pdf = m_printAnswers.dequeue();
    if (pdf.isEmpty())
        return false;
    if (pdf == toPrinter) {
        // As the dialog leaves it when a printer is chosen: no file.
        printer.setOutputFileName(QString());
        printer.setOutputFormat(QPrinter::NativeFormat);
        return true;
    }
    // Any other path makes the job a PDF written to that file.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
}

// A URL that SafeUrl refuses goes to m_refusedUrls and returns false whatever m_openUrlResult is
// set to.
bool ScriptedUi::openUrl(const QUrl &url)
{
    if (!SafeUrl::openable(url)) {
        m_refusedUrls.append(url);
        return false;
    }
    m_urls.append(url);
    return m_openUrlResult;
}

// Nothing is started: the call is recorded and answered with the scripted result.
bool ScriptedUi::startProgram(const QString &program, const QStringList &args)
{
    m_programs.append({program, args});
    return m_startResult;
}
