#include "kit/PictureButton.h"

#include <QApplication>
#include <QImage>
#include <QProxyStyle>
#include <QStyle>
#include <QTest>

namespace {

// A style that shows the Alt+letter marks, or one that hides them until Alt is held.
class Underlines : public QProxyStyle
{
public:
    explicit Underlines(bool show)
        : QProxyStyle(QStringLiteral("Fusion"))
        , m_show(show)
    {
    }
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returned) const override
    {
        if (hint == SH_UnderlineShortcut)
            return m_show ? 1 : 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

private:
    bool m_show;
};

QImage drawn(const QString &caption, QStyle *style)
{
    QPixmap icon(24, 24);
    icon.fill(Qt::darkGreen);
    PictureButton b(QIcon(icon), caption);
    b.setStyle(style);
    b.resize(110, 56);
    return b.grab().toImage();
}

} // namespace

class tst_picturebutton : public QObject
{
    Q_OBJECT

private slots:
    void markIsNeverDrawnAsACharacter();
};

// "&Επικύρωση" shows as "Επικύρωση": with the marks hidden exactly so, with them shown only an
// underline more (never the character '&', which takes room and moves the letters).
void tst_picturebutton::markIsNeverDrawnAsACharacter()
{
    Underlines hidden(false);
    Underlines shown(true);
    const QString marked = QStringLiteral("&Επικύρωση");
    const QString plain = QStringLiteral("Επικύρωση");
    QCOMPARE(drawn(marked, &hidden), drawn(plain, &hidden));

    const QImage withLine = drawn(marked, &shown);
    const QImage without = drawn(plain, &shown);
    QCOMPARE(withLine.size(), without.size());
    // The rows that differ are the underline's: at most two, under the text.
    int rowsDiffering = 0;
    for (int y = 0; y < withLine.height(); ++y)
        for (int x = 0; x < withLine.width(); ++x)
            if (withLine.pixel(x, y) != without.pixel(x, y)) {
                ++rowsDiffering;
                break;
            }
    QVERIFY2(rowsDiffering >= 1 && rowsDiffering <= 2,
             qPrintable(QStringLiteral("%1 rows differ").arg(rowsDiffering)));
}

QTEST_MAIN(tst_picturebutton)
#include "tst_picturebutton.moc"
