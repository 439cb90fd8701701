#pragma once

#include "app/Startup.h"

// The program's look as it starts, so a benchmark times the windows the user gets.
inline void startAsTheProgram()
{
    installTheLook();
}
