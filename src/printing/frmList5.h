#pragma once

#include "printing/LookupWindow.h"

// The card text search: the cards whose free texts hold the text; a double-click opens one.
class frmList5 : public LookupWindow
{
    Q_OBJECT
public:
    frmList5();

    // Loads the window when it is not open and puts it in front.
    static frmList5 *bringForward();
};
