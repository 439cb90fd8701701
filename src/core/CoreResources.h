#pragma once

// The texts compiled into the core library (agreement terms, help manual); a static library's
// resources must be registered before first use.
void initCoreResources();
