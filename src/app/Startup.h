#pragma once

#include "app/Commands.h"
#include "platform/Fonts.h"
#include "platform/FrameStyle.h"
#include "platform/GreekLocale.h"

// What the program sets up before its first window: the Greek locale, the font substitutions,
// the one-line box frames and every subsystem's commands. The benchmark starts the same way.
inline void startTheProgram()
{
    GreekLocale::install();
    Fonts::installSubstitutions();
    FrameStyle::install();
    Commands::registerAll();
}
