#pragma once

#include "printing/LookupWindow.h"

// The drug list: the drugs whose name, company, use or active substance holds the text.
class frmList3 : public LookupWindow
{
    Q_OBJECT
public:
    frmList3();

    // Loads the window when it is not open and puts it in front.
    static frmList3 *bringForward();
};
