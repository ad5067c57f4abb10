#include "app/config_edit_logic.h"

#include <wchar.h>

BOOL FormatEditorCommand(const WCHAR* path, WCHAR (&commandLine)[EDITOR_COMMAND_CAPACITY]) {
    if (wcslen(path) > MAX_PATH - 1) return FALSE;
    int written = _snwprintf(commandLine, EDITOR_COMMAND_CAPACITY, L"notepad.exe \"%ls\"", path);
    return written > 0 && written < EDITOR_COMMAND_CAPACITY;
}

BOOL FormatEditorPath(const WCHAR* systemFolder, WCHAR (&editorPath)[MAX_PATH]) {
    size_t length = wcslen(systemFolder);
    if (length == 0) return FALSE;
    const WCHAR* separator = systemFolder[length - 1] == L'\\' ? L"" : L"\\";
    int written = _snwprintf(editorPath, MAX_PATH, L"%ls%lsnotepad.exe", systemFolder, separator);
    return written > 0 && written < MAX_PATH;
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
