#include "platform/system_dll.h"

#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif

SystemDll gdiplusDll = {L"gdiplus.dll", FALSE, L"Microsoft.Windows.GdiPlus", NULL, SYSTEM_DLL_UNTRIED};
SystemDll winmmDll = {L"winmm.dll", FALSE, NULL, NULL, SYSTEM_DLL_UNTRIED};
// Version 6 of the common controls, which the manifest binds.  Not
// imported: loading it, the common controls load the theme library, and
// that must happen only once the search is restricted.
SystemDll comctl32Dll = {L"comctl32.dll", TRUE, NULL, NULL, SYSTEM_DLL_UNTRIED};

// Set once SetDefaultDllDirectories has restricted every later search to
// the system folder; the DLLs loaded here then need no flag of their own.
static LONG volatile defaultDirectoriesSet;

void RestrictDllSearch() {
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    if (kernel == NULL) return;
    typedef BOOL(WINAPI * SetDllDirectoryProc)(LPCWSTR);
    typedef BOOL(WINAPI * SetDefaultDllDirectoriesProc)(DWORD);
    // An empty string takes the current folder out of the search order.
    SetDllDirectoryProc setDllDirectory =
        ProcAs<SetDllDirectoryProc>(GetProcAddress(kernel, "SetDllDirectoryW"));
    if (setDllDirectory != NULL) setDllDirectory(L"");
    SetDefaultDllDirectoriesProc setDefault =
        ProcAs<SetDefaultDllDirectoriesProc>(GetProcAddress(kernel, "SetDefaultDllDirectories"));
    if (setDefault != NULL && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32))
        InterlockedExchange(&defaultDirectoriesSet, 1);
}

// `folder` + "\" + `name` into `path`.
static BOOL JoinPath(const WCHAR* folder, const WCHAR* name, WCHAR (&path)[MAX_PATH]) {
    int folderLength = lstrlenW(folder), nameLength = lstrlenW(name);
    if (folderLength == 0 || folderLength + 1 + nameLength >= MAX_PATH) return FALSE;
    lstrcpyW(path, folder);
    if (path[folderLength - 1] != L'\\') path[folderLength++] = L'\\';
    lstrcpyW(path + folderLength, name);
    return TRUE;
}

BOOL SystemDllPath(const WCHAR* name, WCHAR (&path)[MAX_PATH]) {
    WCHAR folder[MAX_PATH];
    UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return FALSE;
    return JoinPath(folder, name, path);
}

#ifdef _WIN64
static const WCHAR assemblyArchitecture[] = L"amd64_";
#else
static const WCHAR assemblyArchitecture[] = L"x86_";
#endif

// The folder names of one assembly differ only from the version on, so the
// greatest name is the newest version for all versions of the same number
// of digits.
BOOL SideBySideDllPath(const SystemDll& dll, WCHAR (&path)[MAX_PATH]) {
    if (dll.assemblyName == NULL) return FALSE;
    WCHAR windows[MAX_PATH], store[MAX_PATH], pattern[MAX_PATH], name[MAX_PATH];
    UINT length = GetSystemWindowsDirectoryW(windows, MAX_PATH);
    if (length == 0 || length >= MAX_PATH || !JoinPath(windows, L"WinSxS", store)) return FALSE;
    if (lstrlenW(assemblyArchitecture) + lstrlenW(dll.assemblyName) + 20 >= MAX_PATH) return FALSE;
    lstrcpyW(name, assemblyArchitecture);
    lstrcatW(name, dll.assemblyName);
    lstrcatW(name, L"_6595b64144ccf1df_*");
    if (!JoinPath(store, name, pattern)) return FALSE;

    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return FALSE;
    BOOL any = FALSE;
    WCHAR newest[MAX_PATH] = L"";
    do {
        WCHAR folder[MAX_PATH], candidate[MAX_PATH];
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        if (lstrcmpiW(found.cFileName, newest) <= 0) continue;
        if (!JoinPath(store, found.cFileName, folder) || !JoinPath(folder, dll.name, candidate))
            continue;
        if (GetFileAttributesW(candidate) == INVALID_FILE_ATTRIBUTES) continue;
        lstrcpyW(newest, found.cFileName);
        lstrcpyW(path, candidate);
        any = TRUE;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return any;
}

// Loads by full path only.  Without the default directories (before
// Windows 8) the altered search order looks for the DLL's own imports in
// its folder, not beside the executable.
static HMODULE LoadByPath(const WCHAR* path) {
    DWORD flags = defaultDirectoriesSet ? 0 : LOAD_WITH_ALTERED_SEARCH_PATH;
    return LoadLibraryExW(path, NULL, flags);
}

HMODULE LoadSystemDll(SystemDll& dll) {
    if (dll.state == SYSTEM_DLL_LOADED) return dll.module;
    if (dll.state == SYSTEM_DLL_MISSING) return NULL;
    // Two threads may both get here; each load counts once more on the same
    // module, which stays loaded for the life of the process anyway.
    WCHAR path[MAX_PATH];
    HMODULE module = NULL;
    if (dll.sideBySide) module = LoadLibraryW(dll.name);
    if (module == NULL && SystemDllPath(dll.name, path) && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES)
        module = LoadByPath(path);
    if (module == NULL && SideBySideDllPath(dll, path)) module = LoadByPath(path);
    if (module != NULL) {
        InterlockedExchangePointer(reinterpret_cast<PVOID volatile*>(&dll.module), module);
        InterlockedExchange(&dll.state, SYSTEM_DLL_LOADED);
    } else {
        InterlockedExchange(&dll.state, SYSTEM_DLL_MISSING);
    }
    return module;
}

FARPROC SystemDllProc(SystemDll& dll, FARPROC volatile& slot, const char* procName) {
    FARPROC proc = slot;
    if (proc != NULL) return proc;
    HMODULE module = LoadSystemDll(dll);
    if (module == NULL) return NULL;
    proc = GetProcAddress(module, procName);
    if (proc != NULL)
        InterlockedExchangePointer(reinterpret_cast<PVOID volatile*>(&slot),
                                   reinterpret_cast<PVOID>(proc));
    return proc;
}
