#pragma once

#include <QString>
#include <optional>

// Where address labels go on a sheet of labels laid out in columns and rows, in twips.
namespace LabelLayout {

struct Layout
{
    int col = 3;
    int row = 8;
    int colSt = 1;
    int rowSt = 1;
    int feedX = 150;
    int feedY = 150;
    int paperWidth = 11500;
    int paperHeight = 16600;
    bool lastLine = true; // the last row of each sheet takes labels
};

// The box a check refuses, and what the user is told.
struct Failure
{
    QString box; // txtCol, txtRow, txtColSt, txtRowSt, txtFeedX, txtFeedY, txtPaperWidth, ...
    QString message;
};

// The most a box of the layout may hold.
constexpr int kLargest = 32767;
// The value of a box's leading digits (0 for none); nullopt beyond kLargest.
[[nodiscard]] std::optional<int> boxNumber(const QString &text);

// The first check the layout fails, in the order the user meets them; none when it can be
// printed. A sheet with one row and its last row unused has no row to print on and fails
// the rows check; feeds that leave a label no room for text fail their own checks.
[[nodiscard]] std::optional<Failure> check(const Layout &layout);

// What the printer offers a sheet: its printable area and the label's lines in the chosen font.
struct Room
{
    int printableWidth = 0;
    int printableHeight = 0;
    double lineHeight = 0;
    int lines = 0;
};

// For a layout that passes check(): the first reason its labels cannot be printed whole on
// this printer (the lines do not fit a label, the last row or column lies outside the
// printable area); none when they can.
[[nodiscard]] std::optional<Failure> checkRoom(const Layout &layout, const Room &room);

struct Place
{
    int column = 0;
    int row = 0;
    int x = 0; // the text's left edge
    int y = 0; // its first line's top
    // The label fills the sheet: the sheet goes to the printer after it.
    bool endsSheet = false;
};

// Rows of a sheet that take labels.
[[nodiscard]] int rowsUsed(const Layout &layout);
// The width the label's lines are cut to.
[[nodiscard]] int textWidth(const Layout &layout);
// Where the n-th card (from 1) goes, for a layout that passes check().
[[nodiscard]] Place place(const Layout &layout, qint64 n);

// Where a label's lines are drawn: from the place, moved up within the label as far as the
// printable bottom needs, and no wider than the label or the printable width.
struct Block
{
    double x = 0;
    double y = 0;
    double width = 0;
};
[[nodiscard]] Block block(const Layout &layout, const Place &place, const Room &room);

} // namespace LabelLayout
