/*
 * Builds the window shared by the look-up lists: a search box and three commands (search, print,
 * close) above a list that fills off the window's thread. Enter or the search command stores the
 * box's text in m_next and asks the base window to fill. reader then copies the member, the text
 * and the sort column into a function that runs the store search during the fill. filled reports a
 * failed read, and a header click stores the sort column and searches again.
 */
#include "printing/LookupWindow.h"

#include "kit/ChildWindow.h"
#include "kit/FormKit.h"
#include "kit/ThreadedFill.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "printing/frmPrint.h"
#include "session/ErrorBox.h"
#include "session/MainMod.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <utility>

namespace {

// Each header becomes a list column that shows the row's cell at the header's position; a row with
// fewer cells shows an empty text there, because value returns an empty string out of range.
ListKit::Columns<LookupStore::Row> cellsOf(const QList<ListKit::Header> &headers)
{
    ListKit::Columns<LookupStore::Row> columns;
    for (int i = 0; i < headers.size(); ++i) {
        const ListKit::Header &h = headers.at(i);
        columns.append({.caption = h.caption,
                        .shown = [i](const LookupStore::Row &r) { return r.cells.value(i); },
                        .key = h.key,
                        .widest = h.widest,
                        .right = h.right,
                        .twips = h.twips,
                        .wholeCaption = h.wholeCaption});
    }
    return columns;
}

} // namespace

// The base window learns each row's code through this function; it is non-zero only in the card
// text search.
LookupWindow::LookupWindow(const Layout &layout)
    : BigListWindow(cellsOf(layout.columns), layout.widthSection,
                    [](const LookupStore::Row &r) { return r.code; })
    , m_layout(layout)
{
    setObjectName(layout.name);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(layout.caption);
    // The window has one fixed size, converted from twips to pixels.
    setFixedSize(Twips::rect(0, 0, 11295, 6135).size());
    ChildWindow::keepPlace(this, {layout.leftKey, layout.topKey});

    auto *frame =
        FormKit::place(new QFrame(this), QStringLiteral("Frame1"), 480, layout.frameTop, 5415, 530);
    frame->setAutoFillBackground(true);
    frame->setStyleSheet(QStringLiteral("QFrame#Frame1 { background: #FFFFC0; }"));
    QLabel *label1 = FormKit::label(frame, QStringLiteral("Label1"), QStringLiteral(" Αναζήτηση"),
                                    Fonts::font(QStringLiteral("Tahoma"), 8.25, true), 120, 120,
                                    1095, 255, FormKit::Fit::Keep);
    label1->setStyleSheet(QStringLiteral("background: #8080FF; color: palette(highlighted-text);"));
    m_text1 = FormKit::textBox(frame, QStringLiteral("Text1"), 0, 1320, 60, 3975, 405);
    m_text1->setFont(Fonts::font(QStringLiteral("Tahoma"), 9.75, true));
    // Enter searches with whatever the box holds at that moment.
    connect(m_text1, &QLineEdit::returnPressed, this, [this] { FillList(m_text1->text()); });

    const std::array<QToolButton *, 3> labels = FormKit::listCommands(this);
    connect(labels[0], &QToolButton::clicked, this, [this] { FillList(m_text1->text()); });
    // The print command hands the print call to whenFilled, and the view is read only when that
    // call runs.
    connect(labels[1], &QToolButton::clicked, this,
            [this] { whenFilled([this] { frmPrint::PrintGrid(m_layout.printTitle, *view()); }); });
    // Close goes through ChildWindow::close rather than closing the widget directly.
    connect(labels[2], &QToolButton::clicked, this, [this] { ChildWindow::close(this); });

    makeList(QStringLiteral("ListView1"), layout.listLeft, 1200, layout.listWidth, 4815,
             {.box = true});
    m_text1->setFocus();
}

LookupWindow::~LookupWindow() = default;

// The text is stored before fill so that reader, which the fill calls, picks up the newest text.
void LookupWindow::FillList(const QString &what)
{
    // A refill asked for during a fill stops that one and follows it, with the newest text.
    m_next = what;
    fill();
}

// A new sort searches again with the box's current text, which may differ from the text of the
// last search.
void LookupWindow::sortBy(int column)
{
    m_sortColumn = column;
    FillList(m_text1->text());
}

ThreadedFill::Parts<LookupStore::Row> LookupWindow::reader()
{
    // The member, text and sort column are copied when reader is called, so a later search or sort
    // does not change a read already running.
    return {[member = m_layout.member, what = m_next, sort = m_sortColumn](
                const QSqlDatabase &db, const ThreadedFill::Each<LookupStore::Row> &each) {
        // The cells are the values: every one is kept once down the list.
        ThreadedFill::SharedTexts shared;
        return LookupStore::eachFound(db, member, what, sort, [&](LookupStore::Row &&r) {
            // Each cell is swapped for the shared copy of an equal text before the row is passed
            // on; each's result is returned, so a false from it ends the store's read.
            for (QString &c : r.cells)
                c = shared(c);
            return each(std::move(r));
        });
    }};
}

void LookupWindow::filled(ThreadedFill::Outcome outcome, const QString &error)
{
    // Only a failed read shows a box; the other outcomes pass silently.
    if (outcome == ThreadedFill::Outcome::Failed)
        ErrorBox::show(ErrorBox::Situation::Read, error);
}
