/*
 * Builds the fixed-size movement field definitions form on the FieldDefsWindow base: one frame
 * with two text rows and one with four number rows. Every row has a flag checkbox. Widget names
 * are built with numbers counting down, and stored values come from CustomFields. The tab order
 * follows the rows from top to bottom and ends at the confirm button, and load() fills the rows
 * once they all exist.
 */
#include "fields/frmFields1.h"

#include "data/CustomFields.h"
#include "kit/ChildWindow.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

frmFields1::frmFields1()
{
    setObjectName(QStringLiteral("frmFields1"));
    setWindowTitle(QStringLiteral("Παραμετρικά Πεδία Ιστορικού"));
    setFixedSize(Twips::toPx(4725), Twips::toPx(4275));
    const QString pedio = QStringLiteral("Πεδίο %1");
    QList<QWidget *> chain;

    // In both frames the indexes count down the rows: Text1(19) edits FIELdcharh1.
    QGroupBox *f4 =
        addFrame(QStringLiteral("Frame4"), QStringLiteral("Αλφαριθμητικά"), 0, 0, 4695, 1455);
    addHeading(f4);
    for (int i = 0; i < 2; ++i) {
        const Row &r =
            addRow(f4, pedio.arg(i + 1), 600 + 360 * i, i == 0 ? 855 : 1215,
                   QStringLiteral("Text1_%1").arg(19 - i), 3135, CustomFields::fieldCharH(i + 1),
                   QStringLiteral("Check1_%1").arg(19 - i), 4320, CustomFields::fch(i + 1));
        // Every row here has a checkbox, so both widgets join the chain.
        chain << r.text << r.check;
    }
    QGroupBox *f5 =
        addFrame(QStringLiteral("Frame5"), QStringLiteral("Αριθμητικά"), 0, 1560, 4695, 2055);
    addHeading(f5);
    for (int i = 0; i < 4; ++i) {
        const Row &r =
            addRow(f5, pedio.arg(i + 1), 600 + 360 * i, 1215,
                   QStringLiteral("Text2_%1").arg(11 - i), 3135, CustomFields::fieldNumH(i + 1),
                   QStringLiteral("Check2_%1").arg(11 - i), 4320, CustomFields::fnh(i + 1));
        chain << r.text << r.check;
    }
    // The confirm button spans the form's width below both frames and comes last in the tab order.
    chain << addConfirmButton(0, 3720, 4695, 495);
    chainTabOrder(chain);
    load();
}

frmFields1::~frmFields1() = default;

frmFields1 *frmFields1::instance()
{
    return ChildWindow::find<frmFields1>();
}

frmFields1 *frmFields1::bringForward()
{
    return ChildWindow::open<frmFields1>([] { return new frmFields1; });
}
