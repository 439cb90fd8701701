#pragma once

#include "printing/PrintGrid.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

class PagePreview;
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
    static void PrintGrid(const QString &sHeader, const PrintGrid::List &gridX);
    static void PrintGrid(const QString &sHeader, const QTreeView &gridX);
    static void PrintGrid(const QString &sHeader, const QTableView &gridX);

    // The window when it is open.
    [[nodiscard]] static frmPrint *instance();
    // Where "test.html" and "list.txt" are written.
    [[nodiscard]] static QString scratchFolder();

private:
    frmPrint();

    void show(const QString &page, const QString &preview, const QByteArray &csvBytes);
    void cmdPrint_Click();
    void cmdPrintToFile_Click();
    void cmdTotxt_Click();

    PagePreview *m_browse = nullptr;
    QString m_page;
    QByteArray m_csvBytes;
};
