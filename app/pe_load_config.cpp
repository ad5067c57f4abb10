// The executable's load configuration record.  Its one setting that
// matters here is the dependent-load flags: Windows 10 (1607) and later
// then look for the DLLs that the program's own DLLs import in the system
// folder only, never beside the executable.  Older systems ignore the
// field; start-up restricts the search at run time as well, for every DLL
// loaded after it.  cmake/set_load_config.py points the executable's
// header at this record after the link.
#include <windows.h>

#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif

// The loader finds the record by this name.  A 32-bit record claims the 64
// bytes that Windows XP knows (up to the security cookie, left unused); the
// dependent-load flags lie within them.
extern "C" const IMAGE_LOAD_CONFIG_DIRECTORY _load_config_used __attribute__((used)) = {
#ifdef _WIN64
    sizeof(IMAGE_LOAD_CONFIG_DIRECTORY),
#else
    64,
#endif
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    LOAD_LIBRARY_SEARCH_SYSTEM32,  // DependentLoadFlags (Reserved1 in these headers)
    0, 0, 0, 0};
