// The version of the running system, read once: it cannot change while the
// program runs, and asking for it costs a call into the system.
#pragma once

#include <windows.h>

// The major version number: 5 on XP, 6 on Vista to 8.1, 10 from then on.
DWORD OsMajorVersion();
