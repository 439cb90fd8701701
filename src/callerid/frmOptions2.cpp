#include "callerid/frmOptions2.h"

frmOptions2::frmOptions2(QWidget *parent)
    : frmOptions(2, parent)
{
}
