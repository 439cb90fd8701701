#pragma once

#include "app/Commands.h"
#include "kit/FreedMemory.h"
#include "platform/Fonts.h"
#include "platform/FrameStyle.h"
#include "platform/GreekLocale.h"

// The program's look, before its first window: the Greek locale, the font substitutions and
// the one-line box frames.
inline void installTheLook()
{
    GreekLocale::install();
    Fonts::installSubstitutions();
    FrameStyle::install();
}

// What the program sets up before its first window: how it keeps its memory, its look and
// every subsystem's commands. The benchmark starts the same way.
inline void startTheProgram()
{
    FreedMemory::setUpHeap();
    installTheLook();
    Commands::registerAll();
}
