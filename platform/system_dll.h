// DLLs that are not known DLLs on every Windows the program runs on
// (gdiplus, winmm) are never imported: a copy of them lying beside the
// executable, in a Downloads folder for instance, would be loaded in place
// of the system's own.  They are loaded at their first use by their full
// path in the system folder, and their functions are resolved one by one.
// A DLL or function that cannot be found leaves its feature off; the
// callers see a failure status, never a crash.
#pragma once

#include <windows.h>

// One DLL of the system folder, loaded at most once (any thread may ask).
struct SystemDll {
    const WCHAR* name;          // file name, such as L"winmm.dll"
    BOOL sideBySide;            // bound by the manifest: loaded by its name,
                                // which the activation context redirects to
                                // the side-by-side store
    const WCHAR* assemblyName;  // side-by-side assembly to look in when the
                                // system folder lacks the file, or NULL
    HMODULE volatile module;    // interlocked; NULL until loaded
    LONG volatile state;        // interlocked: SYSTEM_DLL_UNTRIED, _LOADED, _MISSING
};

enum { SYSTEM_DLL_UNTRIED = 0, SYSTEM_DLL_LOADED = 1, SYSTEM_DLL_MISSING = 2 };

// The module of `dll`, loading it the first time; NULL when it is missing.
HMODULE LoadSystemDll(SystemDll& dll);

// The address of `procName` in `dll`, cached in `slot` after the first
// lookup; NULL when the DLL or the function is missing.
FARPROC SystemDllProc(SystemDll& dll, FARPROC volatile& slot, const char* procName);

// Windows XP keeps GDI+ only in the side-by-side store, not in the system
// folder.  Writes into `path` the file `dll.name` in the newest folder
// "<arch>_<dll.assemblyName>_6595b64144ccf1df_<version>_..." of the
// store; FALSE when there is none.
BOOL SideBySideDllPath(const SystemDll& dll, WCHAR (&path)[MAX_PATH]);

// `proc` as a pointer to the function type it really has.
template <typename Function>
Function ProcAs(FARPROC proc) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(proc));
}

// Writes "<system folder>\<name>" into `path`; FALSE when it does not fit.
BOOL SystemDllPath(const WCHAR* name, WCHAR (&path)[MAX_PATH]);

// Keeps the folder of the executable and the current folder out of the
// search for every DLL loaded from here on, by this program or by the
// system DLLs on its behalf (themes, DWM, version).  Both calls are looked
// up at run time: SetDllDirectoryW exists from XP SP1 on,
// SetDefaultDllDirectories from Windows 8 (and 7 with KB2533623).  Called
// first thing at start-up.
void RestrictDllSearch();

extern SystemDll gdiplusDll;
extern SystemDll winmmDll;
extern SystemDll comctl32Dll;

// Defines `name`, declared by the platform's header, as a function that
// calls the same-named function of `dll` and answers `failure` when that
// cannot be found.  The real address is looked up once.
#define SYSTEM_DLL_THUNK(dll, result, callingConvention, name, params, args, failure)    \
    result callingConvention name params {                                              \
        static FARPROC volatile slot;                                                   \
        FARPROC proc = SystemDllProc(dll, slot, #name);                                 \
        if (proc == NULL) return failure;                                               \
        return ProcAs<decltype(&name)>(proc) args;                                      \
    }
