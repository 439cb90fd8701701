/*
 * Builds the shared layout of the field definition windows and moves their values to and from the
 * CustomFields row. Subclasses add frames, headings and rows, and each row is appended to m_rows.
 * That order fixes the column list: every caption column first, then the flag columns of the rows
 * that have one. load fills the boxes from a read of those columns in that order and sets m_loaded
 * only on success. save refuses to write until then, builds its values in the same order and
 * closes the window after a successful write.
 */
#include "fields/FieldDefsWindow.h"

#include "data/CustomFields.h"
#include "fields/FieldDefsStore.h"
#include "fields/FieldsSupport.h"
#include "kit/ChildWindow.h"
#include "kit/FieldBehaviour.h"
#include "kit/FormKit.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "session/ErrorBox.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {

const QString kNotLoaded = QStringLiteral(
    "Τα πεδία δεν διαβάστηκαν κατά το άνοιγμα του παραθύρου. Κλείστε το και ανοίξτε το ξανά.");

QLabel *headingLabel(QWidget *parent, const QString &text, const QString &name, int left, int width,
                     const QString &style)
{
    // Heading labels sit at a fixed top of 240 twips with height 255; only their left edge and
    // width vary.
    QLabel *l =
        FormKit::label(parent, name, text, Fonts::font(QStringLiteral("Tahoma"), 8.25, true), left,
                       240, width, 255, FormKit::Fit::Keep);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(style);
    return l;
}

} // namespace

FieldDefsWindow::FieldDefsWindow(QWidget *parent)
    : QWidget(parent)
{
    // Closing deletes the window together with the widgets of its rows.
    setAttribute(Qt::WA_DeleteOnClose);
    // Both field windows open where either was last closed.
    ChildWindow::keepPlace(this, {QStringLiteral("FieldsLeft"), QStringLiteral("FieldsTop")});
}

QGroupBox *FieldDefsWindow::addFrame(const QString &name, const QString &caption, int left, int top,
                                     int width, int height)
{
    auto *frame = FormKit::place(new QGroupBox(caption, this), name, left, top, width, height);
    frame->setFont(Fonts::font(QStringLiteral("Tahoma"), 9.75, true));
    // The object name scopes the rule, so only this frame's own caption takes the highlight
    // colour, not the widgets inside it.
    frame->setStyleSheet(QStringLiteral("QGroupBox#%1 { color: palette(highlight); }").arg(name));
    return frame;
}

void FieldDefsWindow::addHeading(QGroupBox *frame)
{
    headingLabel(frame, QStringLiteral("Περιγραφή"), frame->objectName() + QStringLiteral("_head"),
                 960, 3135, QStringLiteral("background: #0000ff; color: #ffffff;"));
    headingLabel(frame, QStringLiteral("ΕΝ"), frame->objectName() + QStringLiteral("_flag"), 4200,
                 375, QStringLiteral("background: #ff0000;"));
}

FieldDefsWindow::Row &FieldDefsWindow::addRow(QGroupBox *frame, const QString &label, int top,
                                              int labelWidth, const QString &textName,
                                              int textWidth, const QString &captionColumn,
                                              const QString &checkName, int checkLeft,
                                              const QString &flagColumn)
{
    // The caption box lies over the end of the label, so the label keeps to the part left
    // uncovered. The wider stand-in face may need a smaller size there; when even that is too
    // wide, the box gives way on its left and keeps its right edge.
    constexpr int gap = 45;
    constexpr double smallest = 8.25;
    int boxLeft = 960;
    auto *l = new QLabel(label, frame);
    QFont f = Fonts::font(QStringLiteral("Tahoma"), 9.75);
    const int room = Twips::toPx(boxLeft - 120 - gap);
    // Starting at 9.75 pt, the size drops in steps of 0.25 until the label fits in room or reaches
    // 8.25, so there are at most six steps.
    while (f.pointSizeF() > smallest && QFontMetrics(f).horizontalAdvance(label) > room)
        f.setPointSizeF(f.pointSizeF() - 0.25);
    l->setFont(f);
    // needed is the left margin, plus the label's width in twips at the chosen size, plus the gap.
    // For example, a label 900 twips wide gives 120 + 900 + 45 = 1065. The box then moves to 1065
    // and shrinks by 105, so its right edge stays where it was.
    const int needed = 120 + Twips::fromPx(QFontMetrics(f).horizontalAdvance(label)) + gap;
    if (needed > boxLeft) {
        textWidth -= needed - boxLeft;
        boxLeft = needed;
    }
    // The label is cut to whichever is smaller: the width given or the space left of the box.
    l->setGeometry(Twips::rect(120, top, std::min(labelWidth, boxLeft - 120 - gap), 255));

    Row row;
    row.text =
        FormKit::textBox(frame, textName, CustomFields::CaptionLength, boxLeft, top, textWidth);
    row.text->setFont(Fonts::font(QStringLiteral("Tahoma"), 9.75));
    row.captionColumn = captionColumn;
    FieldBehaviour::install(row.text, false); // Enter moves on, the text is selected on entry
    // A row without a flag column keeps check null; load and save test it before using it.
    if (!flagColumn.isEmpty()) {
        row.check = FormKit::place(new QCheckBox(frame), checkName, checkLeft, top, 255, 255);
        row.flagColumn = flagColumn;
    }
    m_rows.append(row);
    // The reference points into m_rows and holds only until the next append, which may move the
    // list's storage.
    return m_rows.last();
}

QPushButton *FieldDefsWindow::addConfirmButton(int left, int top, int width, int height)
{
    QPushButton *b = FormKit::button(this, QStringLiteral("Command1_1"),
                                     QStringLiteral("Επικύρωση"), left, top, width, height);
    b->setFont(Fonts::font(QStringLiteral("Tahoma"), 11.25, true));
    b->setStyleSheet(QStringLiteral("QPushButton#Command1_1 { background: #ffc0ff; }"));
    connect(b, &QPushButton::clicked, this, &FieldDefsWindow::save);
    return b;
}

QStringList FieldDefsWindow::columns() const
{
    // For example, three rows with flags on the first and third give caption1, caption2, caption3,
    // flag1, flag3. load and save index values by exactly this order.
    QStringList cols;
    for (const Row &r : m_rows)
        cols.append(r.captionColumn);
    for (const Row &r : m_rows) {
        if (!r.flagColumn.isEmpty())
            cols.append(r.flagColumn);
    }
    return cols;
}

void FieldDefsWindow::load()
{
    const Store::Result<QVariantList> read = FieldDefsStore::read(FieldsSupport::db(), columns());
    if (!read.ok()) {
        ErrorBox::show(ErrorBox::Situation::Read, read.error);
        return;
    }
    const QVariantList *values = &*read.value;
    // i runs over the captions first, then carries on into the flags of the rows that have a check
    // box.
    int i = 0;
    for (Row &r : m_rows)
        r.text->setText(values->at(i++).toString()); // Null reads as ""
    for (Row &r : m_rows) {
        if (r.check)
            r.check->setChecked(values->at(i++).toInt() != 0);
    }
    // This is set only after every box has been filled; save checks it before writing anything.
    m_loaded = true;
}

void FieldDefsWindow::save()
{
    // Empty boxes from a failed read would blank every caption and flag of the row.
    if (!m_loaded) {
        ErrorBox::show(ErrorBox::Situation::Save, kNotLoaded);
        return;
    }
    QVariantList values;
    for (const Row &r : m_rows)
        // As typed, never trimmed; an empty box is an empty text, never Null.
        values.append(r.text->text().isNull() ? QStringLiteral("") : r.text->text());
    for (const Row &r : m_rows) {
        if (r.check)
            values.append(r.check->isChecked() ? 1 : 0);
    }
    if (const auto written = FieldDefsStore::write(FieldsSupport::db(), columns(), values);
        !written.ok()) {
        ErrorBox::show(ErrorBox::Situation::Save, written.error);
        return;
    }
    ChildWindow::close(this);
}

void FieldDefsWindow::chainTabOrder(const QList<QWidget *> &chain)
{
    // Each widget follows the one before it; a chain of fewer than two widgets changes nothing.
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain.at(i - 1), chain.at(i));
}
