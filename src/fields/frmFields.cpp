/*
 * Builds the fixed-size card field definitions form out of six frames of rows. Each row pairs a
 * caption edit with a flag checkbox, except the free-text rows, which have none. Widget names come
 * from FormKit::arrayName and stored values from CustomFields. Each frame's widgets are collected
 * into their own chain, and the chains are joined into a tab order that does not follow the
 * frames' placement on screen. load() runs only after every row exists.
 */
#include "fields/frmFields.h"

#include "data/CustomFields.h"
#include "fields/frmCombos.h"
#include "kit/ChildWindow.h"
#include "kit/FormKit.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

frmFields::frmFields()
{
    setObjectName(QStringLiteral("frmFields"));
    setWindowTitle(QStringLiteral("Παραμετρικά Πεδία Καρτέλας"));
    // The window size is given in twips and converted to pixels.
    setFixedSize(Twips::toPx(9555), Twips::toPx(8655));
    const QString pedio = QStringLiteral("Πεδίο %1");
    QList<QWidget *> texts, numbers, dates, lists, memos, yesno;
    // Free-text rows have no checkbox, so a null check is skipped rather than appended to the tab
    // chain.
    const auto pair = [](QList<QWidget *> &chain, const Row &r) {
        chain.append(r.text);
        if (r.check)
            chain.append(r.check);
    };

    // Text fields: Text1(0..9) top to bottom.
    QGroupBox *f1 =
        addFrame(QStringLiteral("Frame1"), QStringLiteral("Αλφαριθμητικά"), 0, 0, 4695, 4455);
    addHeading(f1);
    // The rows are not evenly spaced, so each top is listed rather than computed.
    const int tops1[] = {600, 986, 1372, 1758, 2144, 2530, 2916, 3302, 3688, 4080};
    for (int i = 0; i < 10; ++i)
        pair(texts, addRow(f1, pedio.arg(i + 1), tops1[i], i == 0 ? 855 : 1215,
                           FormKit::arrayName("Text1", i), 3135, CustomFields::fieldChar(i + 1),
                           FormKit::arrayName("Check1", i), 4320, CustomFields::fc(i + 1)));

    // Number fields: Text2(0..5).
    QGroupBox *f2 =
        addFrame(QStringLiteral("Frame2"), QStringLiteral("Αριθμητικά"), 4800, 0, 4695, 2775);
    addHeading(f2);
    for (int i = 0; i < 6; ++i)
        pair(numbers, addRow(f2, pedio.arg(i + 1), 600 + 360 * i, 1215,
                             FormKit::arrayName("Text2", i), 3135, CustomFields::fieldNum(i + 1),
                             FormKit::arrayName("Check2", i), 4320, CustomFields::fn(i + 1)));

    // Date fields: Text3(0..3).
    QGroupBox *f30 =
        addFrame(QStringLiteral("Frame3_0"), QStringLiteral("Ημερομηνίες"), 4800, 2760, 4695, 1695);
    // This frame gets no heading, so its rows start at 240 instead of 600.
    for (int i = 0; i < 4; ++i)
        pair(dates, addRow(f30, pedio.arg(i + 1), 240 + 360 * i, 1215,
                           FormKit::arrayName("Text3", i), 3135, CustomFields::fieldDate(i + 1),
                           FormKit::arrayName("Check3", i), 4320, CustomFields::fd(i + 1)));

    // List fields: the indexes count down the rows, Text3(7) edits list 1.
    QGroupBox *f31 =
        addFrame(QStringLiteral("Frame3_1"), QStringLiteral("Λίστες"), 4800, 4440, 4695, 1695);
    for (int i = 0; i < 4; ++i) {
        const int top = 240 + 360 * i;
        // Names run backwards: i = 0 gives Text3(7) and Check3(7), and i = 3 gives Text3(4) and
        // Check3(4). These rows are narrower to leave room for the button.
        pair(lists, addRow(f31, pedio.arg(i + 1), top, 1215, FormKit::arrayName("Text3", 7 - i),
                           2775, CustomFields::fieldCombo(i + 1),
                           FormKit::arrayName("Check3", 7 - i), 3840, CustomFields::fcb(i + 1)));
        QPushButton *button = FormKit::button(f31, FormKit::arrayName("cmdCombo", i),
                                              QStringLiteral("..."), 4200, top, 375, 255);
        // i is captured by value, so the third button (i = 2) always opens list 3.
        connect(button, &QPushButton::clicked, this, [i] { frmCombos::openList(i + 1); });
        // Each button follows its own row in the tab chain.
        lists.append(button);
    }

    // Free texts: no flag; Text2(11) edits Memo1.
    QGroupBox *f4 =
        addFrame(QStringLiteral("Frame4"), QStringLiteral("Κείμενα"), 4800, 6120, 4695, 2415);
    // Names count down from Text2(11) to Text2(6). No check name is passed, so pair appends only
    // the edit.
    for (int i = 0; i < 6; ++i)
        pair(memos, addRow(f4, QStringLiteral("Κείμενο %1").arg(i + 1), 240 + 360 * i, 1215,
                           FormKit::arrayName("Text2", 11 - i), 3615, CustomFields::memo(i + 1)));

    // Yes/no fields: Text4(1..8).
    QGroupBox *f5 =
        addFrame(QStringLiteral("Frame5"), QStringLiteral("Επιλεκτικά"), 0, 4440, 4695, 3330);
    const int tops5[] = {240, 630, 1005, 1395, 1785, 2175, 2550, 2940};
    // Indexes start at 1 here: Text4(1) through Text4(8).
    for (int i = 0; i < 8; ++i)
        pair(yesno, addRow(f5, pedio.arg(i + 1), tops5[i], i == 0 ? 855 : 1215,
                           FormKit::arrayName("Text4", i + 1), 3135, CustomFields::fieldYes(i + 1),
                           FormKit::arrayName("Check4", i + 1), 4320, CustomFields::fy(i + 1)));

    QPushButton *ok = addConfirmButton(720, 7920, 2895, 495);
    // Tabbing goes through the text fields, then the yes/no fields, then the right-hand frames
    // from top to bottom, and ends at the confirm button.
    chainTabOrder(texts + yesno + numbers + dates + lists + memos + QList<QWidget *>{ok});
    // The rows must all exist before the stored captions and flags are loaded into them.
    load();
}

frmFields::~frmFields() = default;

frmFields *frmFields::instance()
{
    return ChildWindow::find<frmFields>();
}

frmFields *frmFields::bringForward()
{
    // No fill callback is passed, since the constructor has already loaded the values.
    return ChildWindow::open<frmFields>([] { return new frmFields; });
}
