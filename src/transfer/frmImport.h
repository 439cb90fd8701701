#pragma once

#include "transfer/ContactSync.h"

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QStatusBar;
class QToolButton;

// Synchronisation with the contacts folder: delete all cards, import the contacts as cards,
// export the cards as contacts (and remove the contacts of deleted cards).
class frmImport : public QWidget
{
    Q_OBJECT

public:
    explicit frmImport(QWidget *parent = nullptr);

    // Opens the window, or brings the open one forward.
    static void bringForward();

    void ImportOut();
    void ExportOut2();
    // 0: one step further; 1 to 100 the figure to show; above 100 shows 100.
    void ShowProgress(int percent);

    // The contacts folder from the settings; asked for (and kept) on first use. Empty when the
    // user cancels.
    [[nodiscard]] static QString contactsFolder();

    // At start: finishes what an export killed after its commit left to do to the folder (a
    // job, only when there is a record of one, which the user may stop: the rest waits for the
    // next start, import or export) and sweeps the contacts folder of what runs killed or closed
    // before their commit left, on a thread of its own. Returns at once; the job ends on its own.
    static void recoverAtStart();

private:
    void Command3_Click();
    // One way over the contacts folder (ContactSync::importContacts or exportCards).
    using Sync = ContactSync::Result (*)(const QSqlDatabase &db, const QString &folder,
                                         const ContactSync::Progress &progress,
                                         const ContactSync::PointOfNoReturn &lastStop);
    struct Ran
    {
        ContactSync::Result result;
        // A Cancel came after the run had passed the point from which it goes to its end.
        bool stopCameLate = false;
    };
    // Asks to connect and for the folder, then runs `sync` over it as a job on a connection of
    // its own; `then` is told how it went at its end, none when it was stopped and left
    // everything as it was. noStop: why the Cancel is greyed once the run goes to its end.
    // writesAsItGoes: the run changes the data file before its last step (the import), so its
    // changes spill in bounded steps (Database::spillChangesInBounds); the export keeps its
    // changes aside until then and reads with the usual cache.
    void runJob(const QString &heading, const QString &noStop, bool writesAsItGoes, Sync sync,
                std::function<void(std::optional<Ran>)> then);
    // What follows each run's end.
    void imported(const std::optional<Ran> &ran);
    void exported(const std::optional<Ran> &ran);

    QToolButton *m_command1 = nullptr;
    QToolButton *m_command2 = nullptr;
    QToolButton *m_command3 = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QLabel *m_panel1 = nullptr;
    QLabel *m_panel2 = nullptr;
    QProgressBar *m_progressBar = nullptr;
};
