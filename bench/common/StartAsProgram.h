#pragma once

#include "platform/Fonts.h"
#include "platform/FrameStyle.h"
#include "platform/GreekLocale.h"

// What the program sets up at its start before any window opens, so a benchmark times the
// windows the user gets.
inline void startAsTheProgram()
{
    GreekLocale::install();
    Fonts::installSubstitutions();
    FrameStyle::install();
}
