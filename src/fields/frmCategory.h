#pragma once

#include "fields/ListEditWindow.h"

// The card categories window: lists, adds, renames and deletes the categories of CardKategory.
class frmCategory : public ListEditWindow
{
    Q_OBJECT
public:
    ~frmCategory() override;

    // The open window, or nullptr.
    [[nodiscard]] static frmCategory *instance();
    // Loads the window when it is not open and puts it in front.
    static frmCategory *bringForward();

    // The main window's pop-up menu operations (also the toolbar's); they load the window
    // when it is not open.
    static void mnuNewCategory_Click();
    static void mnuEditCategory_Click();
    static void mnuDelCategory_Click();

protected:
    [[nodiscard]] bool mayChange() const override;

private:
    frmCategory();
};
