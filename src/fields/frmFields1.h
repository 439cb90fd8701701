#pragma once

#include "fields/FieldDefsWindow.h"

// The movement field definitions window: captions and flags of the movement's six
// user-defined fields; it writes only those twelve columns.
class frmFields1 : public FieldDefsWindow
{
    Q_OBJECT
public:
    ~frmFields1() override;

    [[nodiscard]] static frmFields1 *instance();
    static frmFields1 *bringForward();

private:
    frmFields1();
};
