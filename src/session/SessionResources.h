#pragma once

// The texts compiled into the session library (agreement terms, help manual); a static library's
// resources must be registered before first use.
void initSessionResources();
