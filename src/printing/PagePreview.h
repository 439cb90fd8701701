#pragma once

#include <QTextBrowser>

// The preview of a list page: fed from memory, it follows no link and loads nothing, not even
// a picture, whatever the page names.
class PagePreview : public QTextBrowser
{
    Q_OBJECT
public:
    explicit PagePreview(QWidget *parent = nullptr);

    QVariant loadResource(int type, const QUrl &name) override;
};
