#pragma once

#include "fields/ListEditWindow.h"

// The table ("Combo1".."Combo4") the value-list window was last asked to show.
inline QString gComboTable;

// The value-list window: keeps the values of one of the card's four list fields at a time.
class frmCombos : public ListEditWindow
{
    Q_OBJECT
public:
    ~frmCombos() override;

    [[nodiscard]] static frmCombos *instance();
    // Opens the window on list n (1..4) under the caption "Τιμές λίστας n", in front. An open
    // window in browse state switches to that list; one in the middle of an entry keeps its
    // list and its entry (the caption names it), so a typed value is never lost or saved
    // into another list.
    static frmCombos *openList(int list);

    // The main window's pop-up menu operations, on the list the window shows.
    static void mnuNewTimh_Click();
    static void mnuEditTimh_Click();
    static void mnuDelTimh_Click();

private:
    frmCombos();
    void showList(int list);
};
