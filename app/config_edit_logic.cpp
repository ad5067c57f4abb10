#include "app/config_edit_logic.h"

// The lengths are checked before formatting: wsprintfW has no bound of its
// own beyond its 1024-unit limit, which both results stay below.
static const WCHAR editorName[] = L"notepad.exe";

BOOL FormatEditorCommand(const WCHAR* path, WCHAR (&commandLine)[EDITOR_COMMAND_CAPACITY]) {
    if (lstrlenW(path) > MAX_PATH - 1) return FALSE;
    wsprintfW(commandLine, L"%s \"%s\"", editorName, path);
    return TRUE;
}

BOOL FormatEditorPath(const WCHAR* systemFolder, WCHAR (&editorPath)[MAX_PATH]) {
    INT length = lstrlenW(systemFolder);
    if (length == 0) return FALSE;
    const WCHAR* separator = systemFolder[length - 1] == L'\\' ? L"" : L"\\";
    if (length + lstrlenW(separator) + lstrlenW(editorName) >= MAX_PATH) return FALSE;
    wsprintfW(editorPath, L"%s%s%s", systemFolder, separator, editorName);
    return TRUE;
}

BOOL EditorHandedOff(DWORD lifetime) { return lifetime <= EDITOR_HANDOFF_MS; }

DWORD WatchTimeLeft(DWORD start, DWORD now, DWORD limit) {
    if (limit == INFINITE) return INFINITE;
    DWORD elapsed = now - start;  // unsigned: right across the wrap of the tick count
    return elapsed >= limit ? 0 : limit - elapsed;
}

DWORD ContinueFingerprint(DWORD hash, const BYTE* data, DWORD size) {
    for (DWORD i = 0; i < size; ++i) {
        hash ^= data[i];
        hash *= 16777619u;
    }
    return hash;
}
