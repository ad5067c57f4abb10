#include "app/autostart.h"

#include "app/autostart_logic.h"
#include "app/caption.h"
#include "platform/resource_text.h"
#include "res/resource.h"

static const WCHAR runKeyPath[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
static const WCHAR runValueName[] = L"Pointerwright";

// A path cut to fit the buffer names some other file, never this one.
static BOOL ExecutablePath(WCHAR (&path)[AUTOSTART_PATH_CAPACITY]) {
    DWORD length = GetModuleFileNameW(NULL, path, AUTOSTART_PATH_CAPACITY);
    return length > 0 && length < AUTOSTART_PATH_CAPACITY;
}

static BOOL RunValueMatches(HKEY key, const WCHAR* exePath) {
    if (key == NULL) return FALSE;
    WCHAR value[AUTOSTART_PATH_CAPACITY + 1];
    DWORD size = AUTOSTART_PATH_CAPACITY * sizeof(WCHAR);
    if (RegQueryValueExW(key, runValueName, NULL, NULL, reinterpret_cast<BYTE*>(value), &size) !=
        ERROR_SUCCESS)
        return FALSE;  // absent, or longer than the buffer
    // Used only up to the length the registry reported: a value stored
    // without its terminating zero ends there too.
    value[size / sizeof(WCHAR)] = L'\0';
    return AutostartValueMatches(value, exePath);
}

static HKEY OpenRunKey(HKEY root, REGSAM access) {
    HKEY key = NULL;
    if (RegOpenKeyExW(root, runKeyPath, 0, access, &key) != ERROR_SUCCESS) return NULL;
    return key;
}

static void CloseRunKey(HKEY key) {
    if (key != NULL) RegCloseKey(key);
}

BOOL IsAutostartEnabledIn(HKEY machine, HKEY user, const WCHAR* exePath) {
    return RunValueMatches(machine, exePath) || RunValueMatches(user, exePath);
}

BOOL IsAutostartEnabled() {
    WCHAR path[AUTOSTART_PATH_CAPACITY];
    if (!ExecutablePath(path)) return FALSE;
    HKEY machine = OpenRunKey(HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE);
    HKEY user = OpenRunKey(HKEY_CURRENT_USER, KEY_QUERY_VALUE);
    BOOL enabled = IsAutostartEnabledIn(machine, user, path);
    CloseRunKey(user);
    CloseRunKey(machine);
    return enabled;
}

int ShowTemporaryFolderWarning(HWND owner) {
    WCHAR warning[256];
    LoadResourceText(IDS_TEMP_FOLDER_WARNING, warning);
    return MessageBoxW(owner, warning, caption,
                       MB_YESNO | MB_ICONINFORMATION | MB_DEFBUTTON2);
}

static BOOL WriteRunValue(HKEY key, const WCHAR* value) {
    if (key == NULL) return FALSE;
    DWORD size = static_cast<DWORD>((lstrlenW(value) + 1) * sizeof(WCHAR));
    return RegSetValueExW(key, runValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                          size) == ERROR_SUCCESS;
}

void ToggleAutostartIn(HWND owner, HKEY machine, HKEY user, const WCHAR* exePath) {
    BOOL inMachine = RunValueMatches(machine, exePath);
    BOOL inUser = RunValueMatches(user, exePath);
    if (inMachine || inUser) {
        // Turning autostart off never asks anything.  A machine-wide value
        // that this user may not delete stays.
        if (inMachine) RegDeleteValueW(machine, runValueName);
        if (inUser) RegDeleteValueW(user, runValueName);
        return;
    }
    if (IsTemporaryFolderPath(exePath) && ShowTemporaryFolderWarning(owner) == IDNO) return;
    WCHAR value[AUTOSTART_VALUE_CAPACITY];
    if (!FormatAutostartValue(exePath, value)) return;
    // The machine-wide value serves every user of the computer; a user who
    // may not write it (any user under UAC, the program asking for no
    // elevation) gets a value of their own.
    if (!WriteRunValue(machine, value)) WriteRunValue(user, value);
}

void ToggleAutostart(HWND owner) {
    WCHAR path[AUTOSTART_PATH_CAPACITY];
    if (!ExecutablePath(path)) return;
    // Without the right to change it, the machine-wide key is still read.
    HKEY machine = OpenRunKey(HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE | KEY_SET_VALUE);
    if (machine == NULL) machine = OpenRunKey(HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE);
    HKEY user = NULL;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, runKeyPath, 0, NULL, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                        NULL, &user, NULL) != ERROR_SUCCESS)
        user = NULL;
    ToggleAutostartIn(owner, machine, user, path);
    CloseRunKey(user);
    CloseRunKey(machine);
}
