/*
 * Places address labels on sheets and checks that a layout can be printed, all in twips, with the
 * label's width and height taken as whole-number divisions of the paper size. check() judges the
 * layout on its own, and checkRoom() then judges it against a printer's Room. place() turns a card
 * number into a cell that counts on across sheets. block() pulls that cell's text up and in so it
 * stays inside the printable area. rowsUsed() and textWidth() are the shared rules the other
 * functions build on.
 */
#include "printing/LabelLayout.h"

#include <algorithm>

namespace LabelLayout {

// Reads digits up to the first other character, so "12ab" gives 12, while "", "ab" and "-5" give
// 0.
std::optional<int> boxNumber(const QString &text)
{
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c.unicode() - u'0');
        // Tested after each digit, so a long run of digits stops at once and the final cast always
        // fits an int.
        if (value > kLargest)
            return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<Failure> check(const Layout &l)
{
    // The column and row checks come first because the later checks divide by l.col and l.row.
    if (l.col <= 0)
        return Failure{QStringLiteral("txtCol"),
                       QStringLiteral("Η στήλες στη σελίδα πρέπει να είναι περισσότερες απο 0!")};
    if (l.row <= 0)
        return Failure{QStringLiteral("txtRow"),
                       QStringLiteral("Η Γραμμές στη σελίδα πρέπει να είναι περισσότερες απο 0!")};
    // With 8 rows and lastLine false, 7 rows take labels; a single row with lastLine false leaves
    // 0 and fails here.
    if (rowsUsed(l) <= 0)
        return Failure{QStringLiteral("txtRow"),
                       QStringLiteral("Η Γραμμές στη σελίδα πρέπει να είναι περισσότερες απο %1, "
                                      "αφού η τελευταία γραμμή ετικετών δεν τυπώνεται!")
                           .arg(l.row)};
    if (l.colSt <= 0 || l.col < l.colSt)
        return Failure{QStringLiteral("txtColSt"),
                       QStringLiteral("Η αρχική στήλη εκτύπωσης πρέπει να είναι μεγαλύτερη απο "
                                      "το 0\nκαι μικρότερη απο τον αριθμός στηλών (") +
                           QString::number(l.col) + u')'};
    if (l.rowSt <= 0 || l.row < l.rowSt)
        return Failure{QStringLiteral("txtRowSt"),
                       QStringLiteral("Η αρχική γραμμή εκτύπωσης πρέπει να είναι μεγαλύτερη απο "
                                      "το 0\nκαι μικρότερη απο τον αριθμός γραμμών (") +
                           QString::number(l.row) + u')'};
    if (l.paperWidth <= 0)
        return Failure{QStringLiteral("txtPaperWidth"),
                       QStringLiteral("Το πλάτος της σελίδα πρέπει να είναι μεγαλύτερο απο 0!")};
    if (l.paperHeight <= 0)
        return Failure{QStringLiteral("txtPaperHeight"),
                       QStringLiteral("Το μήκος της σελίδα πρέπει να είναι μεγαλύτερο απο 0!")};
    // With the defaults the label is 11500 / 3 = 3833 wide, and its text is 3833 - 2 * 150 = 3533
    // wide.
    if (textWidth(l) <= 0)
        return Failure{QStringLiteral("txtFeedX"),
                       QStringLiteral("Η οριζόντια προώθηση (%1) δεν αφήνει χώρο για κείμενο: "
                                      "πρέπει να είναι μικρότερη απο το μισό πλάτος της "
                                      "ετικέτας (%2)!")
                           .arg(l.feedX)
                           .arg(l.paperWidth / l.col)};
    if (l.feedY >= l.paperHeight / l.row)
        return Failure{QStringLiteral("txtFeedY"),
                       QStringLiteral("Η κάθετη προώθηση (%1) δεν αφήνει χώρο για κείμενο: "
                                      "πρέπει να είναι μικρότερη απο το ύψος της ετικέτας (%2)!")
                           .arg(l.feedY)
                           .arg(l.paperHeight / l.row)};
    return std::nullopt;
}

std::optional<Failure> checkRoom(const Layout &l, const Room &room)
{
    const int labelHeight = l.paperHeight / l.row;
    const double text = room.lines * room.lineHeight;
    // When the lines alone fit the label, the vertical feed is the box blamed; otherwise the row
    // count, which made the label too short.
    if (l.feedY + text > labelHeight)
        return Failure{text <= labelHeight ? QStringLiteral("txtFeedY") : QStringLiteral("txtRow"),
                       QStringLiteral("Οι %1 γραμμές της ετικέτας δεν χωρούν στο ύψος της (%2) "
                                      "με αυτή τη γραμματοσειρά και κάθετη προώθηση %3!")
                           .arg(room.lines)
                           .arg(labelHeight)
                           .arg(l.feedY)};
    // The last row may move its lines up within its labels, no further.
    if ((rowsUsed(l) - 1) * labelHeight + text > room.printableHeight)
        return Failure{QStringLiteral("txtPaperHeight"),
                       QStringLiteral("Η τελευταία γραμμή ετικετών δεν χωράει στο ύψος που "
                                      "τυπώνει ο εκτυπωτής (%1)!")
                           .arg(room.printableHeight)};
    // The last column's text starts at this x, which must lie left of the printable width: with
    // the defaults it is 2 * 3833 + 150 = 7816.
    if ((l.col - 1) * (l.paperWidth / l.col) + l.feedX >= room.printableWidth)
        return Failure{QStringLiteral("txtPaperWidth"),
                       QStringLiteral("Η τελευταία στήλη ετικετών δεν χωράει στο πλάτος που "
                                      "τυπώνει ο εκτυπωτής (%1)!")
                           .arg(room.printableWidth)};
    return std::nullopt;
}

Block block(const Layout &l, const Place &p, const Room &room)
{
    const int labelHeight = l.paperHeight / l.row;
    const double top = double(p.row - 1) * labelHeight;
    // Take row 8 of the defaults (top 14525, height 2075) on a printable height of 16000: the
    // bottom is 16000, so seven lines of 200 may start no lower than 14600.
    const double bottom = std::min<double>(top + labelHeight, room.printableHeight);
    Block b;
    b.x = p.x;
    // In that example p.y is 14675; it moves up to 14600 so the lines end at the bottom, but it
    // never moves above the label's top.
    b.y = std::max(top, std::min<double>(p.y, bottom - room.lines * room.lineHeight));
    // Cut at the printable right edge as well as at the label's text width.
    b.width = std::min<double>(textWidth(l), room.printableWidth - p.x);
    return b;
}

int rowsUsed(const Layout &l)
{
    return l.lastLine ? l.row : l.row - 1;
}

int textWidth(const Layout &l)
{
    return l.paperWidth / l.col - 2 * l.feedX;
}

Place place(const Layout &l, qint64 n)
{
    // 64-bit cell numbers: a long run on a large sheet never wraps round.
    const qint64 k = qint64(l.rowSt - 1) * l.col + l.colSt + n - 1;
    Place p;
    // k is the 1-based cell number on an endless run of sheets whose first cell is (rowSt, colSt);
    // with 3 columns, rowSt 2, colSt 2 and n 1, k is 5, which is column 2 of row 2.
    p.column = static_cast<int>((k - 1) % l.col + 1);
    const qint64 rowOnward = (k - 1) / l.col + 1; // counts on across sheets
    const int used = rowsUsed(l);
    // Rows wrap by the rows used, so a sheet's unused last row is skipped and every later sheet
    // starts at row 1, not at rowSt; with 7 rows used, row onward 8 becomes row 1.
    p.row = static_cast<int>((rowOnward - 1) % used + 1);
    p.x = (p.column - 1) * (l.paperWidth / l.col) + l.feedX;
    p.y = (p.row - 1) * (l.paperHeight / l.row) + l.feedY;
    p.endsSheet = p.column == l.col && p.row == used;
    return p;
}

} // namespace LabelLayout
