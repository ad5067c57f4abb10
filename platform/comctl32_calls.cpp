// The common-controls function the program calls, taken from version 6 of
// comctl32.dll at first use (see system_dll.h).  Without it the trail has
// no hint tooltip.  The build defines _COMCTL32_, so the header declares it
// as the program's own function rather than as an import.
#include <windows.h>
#include <commctrl.h>

#include "platform/system_dll.h"

SYSTEM_DLL_THUNK(comctl32Dll, void, WINAPI, InitCommonControls, (void), (), )
