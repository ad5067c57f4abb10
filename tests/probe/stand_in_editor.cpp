// pweditor: a text editor that ends at once, as the starter of the tabbed
// Notepad does after handing the file to its running window.  The
// end-to-end tests put it in place of the system's Notepad.
//
// Appends its whole command line, as one UTF-8 line, to the file that the
// environment variable PW_EDITOR_LOG names, and exits 0 (2 when it cannot).
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    WCHAR logPath[MAX_PATH];
    DWORD length = GetEnvironmentVariableW(L"PW_EDITOR_LOG", logPath, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return 2;
    HANDLE log = CreateFileW(logPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (log == INVALID_HANDLE_VALUE) return 2;
    char line[4096];
    int size = WideCharToMultiByte(CP_UTF8, 0, GetCommandLineW(), -1, line, sizeof line - 1, NULL,
                                   NULL);
    if (size > 0) {
        line[size - 1] = '\n';  // in place of the NUL
        DWORD written;
        WriteFile(log, line, static_cast<DWORD>(size), &written, NULL);
    }
    CloseHandle(log);
    return 0;
}
