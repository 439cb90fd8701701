#pragma once

#include "fields/FieldDefsWindow.h"

// The card field definitions window: captions of the card's 38 user-defined fields, which
// of the 32 with a flag the card window shows, and the buttons to each list's values.
class frmFields : public FieldDefsWindow
{
    Q_OBJECT
public:
    ~frmFields() override;

    [[nodiscard]] static frmFields *instance();
    static frmFields *bringForward();

private:
    frmFields();
};
