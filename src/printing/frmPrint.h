#pragma once

#include "printing/ListPage.h"
#include "printing/PrintGrid.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class PagePreview;
class PrintSurface;
class QTableView;
class QTreeView;

// The way out of the list windows: the list as a page with the owner's letterhead, printed,
// saved as a page (HTML or PDF) or as comma-separated text. One window, not modal.
class frmPrint : public QWidget
{
    Q_OBJECT
public:
    // Shows the list under the title in the one window (opened when closed, refilled when
    // open) and writes "test.html" and "list.txt" to the per-user data folder. The same call
    // for a QTreeWidget and a model-based view.
    static void PrintGrid(const QString &sHeader, PrintGrid::List gridX);
    // The list is made as a job (the view's window waits greyed meanwhile) and shown once it
    // has ended; nothing when another job runs or the user stops it.
    static void PrintGrid(const QString &sHeader, QTreeView &gridX);
    static void PrintGrid(const QString &sHeader, QTableView &gridX);

    // The window when it is open.
    [[nodiscard]] static frmPrint *instance();
    // Where "test.html" and "list.txt" are written.
    [[nodiscard]] static QString scratchFolder();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    frmPrint();

    // Makes the list's page and text, then shows it in the window, which it opens when closed.
    static void fill(QObject *owner, const QString &title,
                     const QVector<::PrintGrid::Column> &columns, const ::PrintGrid::Rows &rows);
    void show(const QString &preview);
    void cmdPrint_Click();
    void cmdPrintToFile_Click();
    void cmdTotxt_Click();
    // Prints the list page by page on the surface open() gives, with the progress window.
    // The list as a paged job on the surface `open` makes; `printed` once the printer has it.
    void printList(const std::function<std::unique_ptr<PrintSurface>()> &open,
                   std::function<void()> printed);
    void setBusy(bool busy);

    PagePreview *m_browse = nullptr;
    // What the window shows, kept for its buttons: the columns, the comma-separated text (which
    // gives the rows) and the title, for paper, PDF, the page and the text.
    QVector<::PrintGrid::Column> m_columns;
    std::shared_ptr<const ::PrintGrid::ListCsv> m_text;
    QString m_title;
    bool m_busy = false;
};
