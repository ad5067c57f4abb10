/* A stand-in for a DLL that a stranger leaves beside the program.  Built
   once for each name a planted DLL may take (winmm.dll, gdiplus.dll, ...),
   it leaves a mark when any process loads it: the file "<name>.loaded"
   beside itself.  It exports nothing, so a program that took it for the
   system's DLL would miss every function it wanted from it. */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) {
        WCHAR path[MAX_PATH + 8];
        DWORD length = GetModuleFileNameW(instance, path, MAX_PATH);
        if (length > 4 && length < MAX_PATH) {
            lstrcpyW(path + length - 4, L".loaded");
            HANDLE mark = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, NULL);
            if (mark != INVALID_HANDLE_VALUE) CloseHandle(mark);
        }
    }
    return TRUE;
}
