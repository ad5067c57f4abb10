#include "app/config_edit.h"

#include "app/config_edit_logic.h"
#include "app/main_window.h"
#include "config/settings.h"
#include "platform/text_compare.h"
#include "platform/thread_start.h"

void StartConfigEdit(HWND window) {
    StartWorkerThread(ConfigEditThread, window);
}

// The file's content as one number; FALSE while it cannot be read.
static BOOL FingerprintFile(const WCHAR* path, DWORD& fingerprint) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    DWORD hash = FINGERPRINT_START;
    BYTE buffer[4096];
    DWORD read = 0;
    BOOL ok;
    while ((ok = ReadFile(file, buffer, sizeof buffer, &read, NULL)) && read > 0)
        hash = ContinueFingerprint(hash, buffer, read);
    CloseHandle(file);
    if (ok) fingerprint = hash;
    return ok;
}

void BeginConfigWatch(ConfigWatch& watch, const WCHAR* path, HWND window) {
    watch.path = path;
    watch.window = window;
    watch.fingerprinted = FingerprintFile(path, watch.fingerprint);
    WCHAR folder[MAX_PATH];
    lstrcpynW(folder, path, MAX_PATH);
    folder[FileNamePart(folder) - folder] = L'\0';
    // Editors save by writing the file or by renaming a new one over it.
    watch.change = FindFirstChangeNotificationW(
        folder, FALSE,
        FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE);
}

void EndConfigWatch(ConfigWatch& watch) {
    if (watch.change != INVALID_HANDLE_VALUE) FindCloseChangeNotification(watch.change);
    watch.change = INVALID_HANDLE_VALUE;
}

// A writer may still be at work when the first notification comes: wait
// until the folder has been quiet for a moment, so a half-written file is
// never read.  Then apply the settings when the content is new (the folder
// holds other files, and a save of the same bytes changes nothing).
static void SettleAndApply(ConfigWatch& watch) {
    DWORD start = GetTickCount();
    do {
        FindNextChangeNotification(watch.change);
    } while (WaitForSingleObject(watch.change, EDIT_SETTLE_MS) == WAIT_OBJECT_0 &&
             GetTickCount() - start < EDIT_SETTLE_LIMIT_MS);
    DWORD fingerprint;
    if (!FingerprintFile(watch.path, fingerprint)) return;  // gone or locked: a later change brings it
    if (watch.fingerprinted && fingerprint == watch.fingerprint) return;
    watch.fingerprint = fingerprint;
    watch.fingerprinted = TRUE;
    ApplySettings(watch.window);
}

void WatchConfigFile(ConfigWatch& watch, HANDLE process, DWORD limit) {
    DWORD start = GetTickCount();
    for (;;) {
        HANDLE handles[2];
        DWORD count = 0;
        if (process != NULL) handles[count++] = process;
        DWORD changeIndex = count;
        if (watch.change != INVALID_HANDLE_VALUE) handles[count++] = watch.change;
        DWORD timeout = WatchTimeLeft(start, GetTickCount(), limit);
        if (count == 0 || timeout == 0) return;
        DWORD result = WaitForMultipleObjects(count, handles, FALSE, timeout);
        if (result == WAIT_OBJECT_0 + changeIndex && changeIndex < count)
            SettleAndApply(watch);
        else
            return;  // the editor ended, the time is up, or the wait failed
    }
}

DWORD RunEditorAndWait(ConfigWatch& watch) {
    WCHAR systemFolder[MAX_PATH];
    UINT length = GetSystemDirectoryW(systemFolder, MAX_PATH);
    WCHAR editorPath[MAX_PATH];
    WCHAR commandLine[EDITOR_COMMAND_CAPACITY];
    if (length == 0 || length >= MAX_PATH || !FormatEditorPath(systemFolder, editorPath) ||
        !FormatEditorCommand(watch.path, commandLine))
        return EDITOR_NOT_STARTED;

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    DWORD start = GetTickCount();
    if (!CreateProcessW(editorPath, commandLine, NULL, NULL, FALSE, 0, NULL, NULL, &startup,
                        &process))
        return EDITOR_NOT_STARTED;
    WatchConfigFile(watch, process.hProcess, INFINITE);
    DWORD lifetime = GetTickCount() - start;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return lifetime;
}

unsigned __stdcall ConfigEditThread(void* mainWindow) {
    HWND window = static_cast<HWND>(mainWindow);
    WCHAR path[MAX_PATH];
    if (!IniPath(path)) {
        ApplySettings(window);
        return 0;
    }
    ConfigWatch watch;
    BeginConfigWatch(watch, path, window);
    DWORD lifetime = RunEditorAndWait(watch);
    // Also when the editor did not start, or its user saved nothing.
    ApplySettings(window);
    if (lifetime != EDITOR_NOT_STARTED && EditorHandedOff(lifetime))
        WatchConfigFile(watch, NULL, EDIT_WATCH_AFTER_HANDOFF_MS);
    EndConfigWatch(watch);
    return 0;
}
