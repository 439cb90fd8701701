// The command bar's pictures are drawn for the first card window and kept for the rest: every
// window shows the same pictures, and each command and each look keeps a picture of its own.
#include "cards/CommandBar.h"
#include "kit/ToolbarLabel.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmapCache>
#include <QTest>
#include <QWidget>

class tst_commandbar : public QObject
{
    Q_OBJECT

private slots:
    void everyWindowShowsTheSamePictures();
};

namespace {

// Every picture of a window's bar, the labels' own and the looks over them, in index order.
QList<QImage> pictures(const QWidget &window)
{
    QList<QImage> all;
    for (int k = 0; k <= 12; ++k) {
        const auto *label = window.findChild<QLabel *>(QStringLiteral("lblClick_%1").arg(k));
        all << (label ? label->pixmap().toImage() : QImage());
    }
    for (int i = 1; i <= 35; ++i) {
        const auto *look = window.findChild<QLabel *>(QStringLiteral("ImgButton_%1").arg(i));
        all << (look ? look->pixmap().toImage() : QImage());
    }
    return all;
}

} // namespace

void tst_commandbar::everyWindowShowsTheSamePictures()
{
    QPixmapCache::clear();
    QWidget first;
    first.resize(800, 600);
    CommandBar::build(&first);
    QWidget second;
    second.resize(800, 600);
    CommandBar::build(&second);
    // And once more after the kept pictures were let go.
    QPixmapCache::clear();
    QWidget third;
    third.resize(800, 600);
    CommandBar::build(&third);

    const QList<QImage> shown = pictures(first);
    QCOMPARE(pictures(second), shown);
    QCOMPARE(pictures(third), shown);
    // No two commands or looks share a picture: previous and next have one colour and
    // differ only in their arrows.
    QList<QImage> drawn;
    for (const QImage &p : shown) {
        if (p.isNull())
            continue;
        QVERIFY2(!drawn.contains(p), qPrintable(QString::number(shown.indexOf(p))));
        drawn << p;
    }
    QCOMPARE(drawn.size(), 9 + 1 + 9 * 3);
}

QTEST_MAIN(tst_commandbar)
#include "tst_commandbar.moc"
