#pragma once

#include "callerid/frmOptions.h"

// The port set-up of caller-ID line 2: frmOptions with its own setting and caption.
class frmOptions2 : public frmOptions
{
    Q_OBJECT

public:
    explicit frmOptions2(QWidget *parent = nullptr);
};
