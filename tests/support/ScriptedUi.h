#pragma once

#include "platform/UiServices.h"

#include <QList>
#include <QQueue>
#include <QStringList>
#include <functional>

// UI services for tests: records everything the program shows or asks, and answers from
// queues the test fills. A dialog nobody scripted fails the running test and is answered
// with cancel, so a test never blocks. Ok-only messages need no scripted answer.
class ScriptedUi : public UiServices
{
public:
    struct Message
    {
        QString text;
        MsgButtons buttons = MsgButtons::Ok;
        MsgIcon icon = MsgIcon::None;
        QString title;
    };
    struct Input
    {
        QString prompt;
        QString title;
        QString def;
    };
    struct FileDialog
    {
        bool save = false;
        FileDialogOptions opts;
    };
    struct Folder
    {
        QString title;
        QString start;
    };
    struct Program
    {
        QString program;
        QStringList args;
    };

    ScriptedUi();

    // Answers, taken in order.
    void pushAnswer(MsgAnswer answer);
    void pushInput(const QString &text);
    void pushInputCancel();
    void pushFile(const QString &path);   // open and save dialogs; "" = cancel
    void pushFolder(const QString &path); // "" = cancel
    void pushFont(const QFont &font);
    void pushFontCancel();
    void pushColour(const QColor &colour);
    void pushColourCancel();
    void pushPrintToPdf(const QString &pdfPath); // the printer writes this PDF file
    void pushPrintCancel();
    void pushPrintToPrinter(); // the printer the dialog opened on, as it was
    // Answers a dialog nobody scripted with its cancel without failing the test, and notes it
    // in unscripted(): for a test that presses every control of a window.
    void cancelUnscripted(bool on) { m_cancelUnscripted = on; }
    [[nodiscard]] const QStringList &unscripted() const { return m_unscripted; }
    // Called with each message before its answer is taken (e.g. to look at the windows).
    void onMessage(std::function<void(const Message &)> hook);
    // Called with the printer as each print dialog would open on it.
    void onPrintDialog(std::function<void(QPrinter &)> hook) { m_onPrintDialog = std::move(hook); }

    void setOpenUrlResult(bool ok) { m_openUrlResult = ok; }
    void setStartProgramResult(bool ok) { m_startResult = ok; }

    void setNow(const QDateTime &now) { m_now = now; }
    void advance(qint64 seconds) { m_now = m_now.addSecs(seconds); }

    // What happened.
    [[nodiscard]] const QList<Message> &messages() const { return m_messages; }
    [[nodiscard]] Message lastMessage() const;
    [[nodiscard]] QStringList messageTexts() const;
    [[nodiscard]] const QList<Input> &inputs() const { return m_inputs; }
    [[nodiscard]] const QList<FileDialog> &fileDialogs() const { return m_files; }
    [[nodiscard]] const QList<Folder> &folderDialogs() const { return m_folders; }
    [[nodiscard]] int fontDialogs() const { return m_fontDialogs; }
    [[nodiscard]] int colourDialogs() const { return m_colourDialogs; }
    [[nodiscard]] int printDialogs() const { return m_printDialogs; }
    [[nodiscard]] int beeps() const { return m_beeps; }
    [[nodiscard]] const QList<QUrl> &openedUrls() const { return m_urls; }
    [[nodiscard]] const QList<QUrl> &refusedUrls() const { return m_refusedUrls; }
    [[nodiscard]] const QList<Program> &programs() const { return m_programs; }
    [[nodiscard]] const QStringList &sounds() const { return m_sounds; }
    // The texts of each call for the user's attention.
    [[nodiscard]] const QStringList &attentions() const { return m_attentions; }
    // Scripted answers not used yet.
    [[nodiscard]] int pendingAnswers() const;
    // The unused answers by kind, e.g. "2 message answers, 1 file"; empty when none.
    [[nodiscard]] QString pendingDescription() const;
    // Dialogs that came unscripted or got an answer they do not offer.
    [[nodiscard]] const QStringList &failures() const { return m_failures; }
    // Forgets what was recorded (answers still queued stay).
    void clearRecords();

    MsgAnswer message(const QString &text, MsgButtons buttons, MsgIcon icon,
                      const QString &title) override;
    std::optional<QString> input(const QString &prompt, const QString &title,
                                 const QString &def) override;
    QString openFile(const FileDialogOptions &opts) override;
    QString saveFile(const FileDialogOptions &opts) override;
    QString folder(const QString &title, const QString &start) override;
    std::optional<QFont> font(const QFont &initial) override;
    std::optional<QColor> colour(const QColor &initial) override;
    bool printDialog(QPrinter &printer) override;
    void beep() override { ++m_beeps; }
    bool openUrl(const QUrl &url) override;
    bool startProgram(const QString &program, const QStringList &args) override;
    void playSound(const QString &file) override { m_sounds.append(file); }
    void attention(QWidget *, const QString &title, const QString &text) override
    {
        m_attentions.append(title + QLatin1Char('\n') + text);
    }
    QDateTime now() override { return m_now; }

private:
    void fail(const QString &what);
    QString file(const FileDialogOptions &opts, bool save);

    bool m_cancelUnscripted = false;
    QStringList m_unscripted;
    QQueue<MsgAnswer> m_answers;
    QQueue<std::optional<QString>> m_inputAnswers;
    QQueue<QString> m_fileAnswers;
    QQueue<QString> m_folderAnswers;
    QQueue<std::optional<QFont>> m_fontAnswers;
    QQueue<std::optional<QColor>> m_colourAnswers;
    QQueue<QString> m_printAnswers; // "" = cancel
    static inline const QString toPrinter = QStringLiteral("//printer");
    std::function<void(const Message &)> m_onMessage;
    std::function<void(QPrinter &)> m_onPrintDialog;

    QList<Message> m_messages;
    QList<Input> m_inputs;
    QList<FileDialog> m_files;
    QList<Folder> m_folders;
    int m_fontDialogs = 0;
    int m_colourDialogs = 0;
    int m_printDialogs = 0;
    int m_beeps = 0;
    QList<QUrl> m_urls;
    QList<QUrl> m_refusedUrls;
    QList<Program> m_programs;
    QStringList m_sounds;
    QStringList m_attentions;
    QStringList m_failures;
    bool m_openUrlResult = true;
    bool m_startResult = true;
    QDateTime m_now;
};

// Readable names for messages in test output.
QString describe(MsgButtons b);
QString describe(MsgIcon i);
QString describe(MsgAnswer a);
// For QCOMPARE's failure output.
inline char *toString(MsgButtons b)
{
    return qstrdup(qPrintable(describe(b)));
}
inline char *toString(MsgIcon i)
{
    return qstrdup(qPrintable(describe(i)));
}
inline char *toString(MsgAnswer a)
{
    return qstrdup(qPrintable(describe(a)));
}
