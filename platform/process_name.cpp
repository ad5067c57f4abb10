#include "platform/process_name.h"

#include <tlhelp32.h>

#include "platform/text_compare.h"

typedef BOOL(WINAPI* QueryImageNameProc)(HANDLE, DWORD, LPWSTR, PDWORD);

// Vista and later name a process's image from a handle, far cheaper than a
// snapshot of every process; XP has no such call.
static QueryImageNameProc ImageNameQuery() {
    static QueryImageNameProc query;
    static volatile LONG looked;
    if (!looked) {
        query = reinterpret_cast<QueryImageNameProc>(reinterpret_cast<void*>(GetProcAddress(
            GetModuleHandleW(L"kernel32.dll"), "QueryFullProcessImageNameW")));
        InterlockedExchange(&looked, 1);
    }
    return query;
}

static BOOL ExeNameByHandle(DWORD processId, WCHAR (&name)[MAX_PATH]) {
    QueryImageNameProc query = ImageNameQuery();
    if (query == NULL) return FALSE;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == NULL) return FALSE;
    WCHAR path[MAX_PATH * 2];
    DWORD size = ARRAYSIZE(path);
    BOOL found = query(process, 0, path, &size);
    CloseHandle(process);
    if (!found) return FALSE;
    const WCHAR* file = FileNamePart(path);
    if (lstrlenW(file) >= MAX_PATH) return FALSE;
    lstrcpyW(name, file);
    return TRUE;
}

static BOOL ExeNameBySnapshot(DWORD processId, WCHAR (&name)[MAX_PATH]) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return FALSE;
    PROCESSENTRY32W entry;
    entry.dwSize = sizeof entry;
    BOOL found = FALSE;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found;
         more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID != processId) continue;
        lstrcpynW(name, entry.szExeFile, MAX_PATH);
        found = TRUE;
    }
    CloseHandle(snapshot);
    return found;
}

BOOL GetProcessExeName(DWORD processId, WCHAR (&name)[MAX_PATH]) {
    if (processId == 0) return FALSE;
    // The handle lookup can fail where the snapshot still sees the process
    // (a protected process, a system without the call).
    return ExeNameByHandle(processId, name) || ExeNameBySnapshot(processId, name);
}

BOOL GetWindowExeName(HWND window, WCHAR (&name)[MAX_PATH]) {
    if (window == NULL) return FALSE;
    DWORD processId = 0;
    if (GetWindowThreadProcessId(window, &processId) == 0) return FALSE;
    return GetProcessExeName(processId, name);
}
