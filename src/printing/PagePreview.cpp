#include "printing/PagePreview.h"

PagePreview::PagePreview(QWidget *parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
    // A page longer than the window would otherwise be laid out twice, its table's every cell
    // again: once at the whole width, and again narrower when the scroll bar appears.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

QVariant PagePreview::loadResource(int type, const QUrl &name)
{
    Q_UNUSED(type)
    Q_UNUSED(name)
    return {};
}
