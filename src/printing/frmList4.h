#pragma once

#include "printing/LookupWindow.h"

// The MedDRA dictionary: the terms whose codes or names, Greek or English, hold the text.
class frmList4 : public LookupWindow
{
    Q_OBJECT
public:
    frmList4();

    // Loads the window when it is not open and puts it in front.
    static frmList4 *bringForward();
};
