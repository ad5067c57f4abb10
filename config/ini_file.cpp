#include "config/ini_file.h"

#include <string.h>

// Serialises the read-modify-write of the file: action threads (the
// exclusion action) and the main thread (the tray switches, the settings
// written back at each load, the binding window) edit it.
static CRITICAL_SECTION editLock;
static const BOOL editLockReady = (InitializeCriticalSection(&editLock), TRUE);

static const BYTE utf16Mark[] = {0xFF, 0xFE};
static const BYTE utf8Mark[] = {0xEF, 0xBB, 0xBF};

IniEncoding DetectIniEncoding(const BYTE* bytes, DWORD count) {
    if (count >= 2 && memcmp(bytes, utf16Mark, 2) == 0) return INI_UTF16;
    if (count >= 3 && memcmp(bytes, utf8Mark, 3) == 0) return INI_UTF8;
    return INI_ANSI;
}

namespace {

// A block of the process heap; released by its owner's one exit path.
template <typename T>
T* HeapArray(INT count) {
    return static_cast<T*>(HeapAlloc(GetProcessHeap(), 0, (count > 0 ? count : 1) * sizeof(T)));
}

void HeapRelease(void* block) {
    if (block != NULL) HeapFree(GetProcessHeap(), 0, block);
}

// The file's bytes, or an empty block for a missing file.
struct FileBytes {
    BYTE* bytes;
    DWORD count;
    BOOL exists;
};

BOOL ReadWholeFile(const WCHAR* path, FileBytes* file) {
    file->bytes = NULL;
    file->count = 0;
    file->exists = FALSE;
    HANDLE handle = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (handle == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    file->exists = TRUE;
    DWORD size = GetFileSize(handle, NULL);
    BOOL ok = size != INVALID_FILE_SIZE && size <= LARGEST_INI_FILE;
    if (ok) file->bytes = HeapArray<BYTE>(static_cast<INT>(size));
    ok = ok && file->bytes != NULL;
    DWORD read = 0;
    if (ok) ok = (size == 0 || ReadFile(handle, file->bytes, size, &read, NULL)) && read == size;
    CloseHandle(handle);
    file->count = read;
    return ok;
}

UINT CodePageOf(IniEncoding encoding) { return encoding == INI_UTF8 ? CP_UTF8 : CP_ACP; }

INT MarkLength(IniEncoding encoding) {
    return encoding == INI_UTF16 ? 2 : encoding == INI_UTF8 ? 3 : 0;
}

// The file's text without its byte-order mark; `*length` units.
WCHAR* DecodeText(const FileBytes& file, IniEncoding encoding, INT* length) {
    const BYTE* body = file.bytes + MarkLength(encoding);
    INT bytes = static_cast<INT>(file.count) - MarkLength(encoding);
    if (bytes < 0) bytes = 0;
    if (encoding == INI_UTF16) {
        if (bytes % 2 != 0) return NULL;
        *length = bytes / 2;
        WCHAR* text = HeapArray<WCHAR>(*length);
        if (text != NULL) memcpy(text, body, bytes);
        return text;
    }
    const char* chars = reinterpret_cast<const char*>(body);
    *length = bytes == 0 ? 0 : MultiByteToWideChar(CodePageOf(encoding), 0, chars, bytes, NULL, 0);
    if (bytes != 0 && *length == 0) return NULL;
    WCHAR* text = HeapArray<WCHAR>(*length);
    if (text != NULL && bytes != 0)
        MultiByteToWideChar(CodePageOf(encoding), 0, chars, bytes, text, *length);
    return text;
}

// The bytes to write for `text` in `*encoding`.  An ANSI page that cannot
// hold every character gives way to UTF-16.
BYTE* EncodeText(const WCHAR* text, INT length, IniEncoding* encoding, DWORD* count) {
    if (*encoding == INI_ANSI && length > 0) {
        BOOL lossy = FALSE;
        WideCharToMultiByte(CP_ACP, 0, text, length, NULL, 0, NULL, &lossy);
        if (lossy) *encoding = INI_UTF16;
    }
    INT mark = MarkLength(*encoding);
    INT body = *encoding == INI_UTF16 ? length * 2
               : length == 0 ? 0
                             : WideCharToMultiByte(CodePageOf(*encoding), 0, text, length, NULL,
                                                   0, NULL, NULL);
    BYTE* bytes = HeapArray<BYTE>(mark + body);
    if (bytes == NULL) return NULL;
    memcpy(bytes, *encoding == INI_UTF16 ? utf16Mark : utf8Mark, mark);
    if (*encoding == INI_UTF16)
        memcpy(bytes + mark, text, body);
    else if (body > 0)
        WideCharToMultiByte(CodePageOf(*encoding), 0, text, length,
                            reinterpret_cast<char*>(bytes + mark), body, NULL, NULL);
    *count = static_cast<DWORD>(mark + body);
    return bytes;
}

// Written aside and moved over the file in one step.  A file that was
// missing when it was read is not replaced: one that someone created since
// makes the move fail with `*createdMeanwhile` set.
BOOL ReplaceFile(const WCHAR* path, const BYTE* bytes, DWORD count, BOOL existed,
                 BOOL* createdMeanwhile) {
    *createdMeanwhile = FALSE;
    WCHAR aside[MAX_PATH + 8];
    if (lstrlenW(path) + 5 >= static_cast<int>(ARRAYSIZE(aside))) return FALSE;
    lstrcpyW(aside, path);
    lstrcatW(aside, L".new");
    HANDLE out = CreateFileW(aside, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                             NULL);
    if (out == INVALID_HANDLE_VALUE) return FALSE;
    DWORD written = 0;
    BOOL ok = WriteFile(out, bytes, count, &written, NULL) && written == count;
    CloseHandle(out);
    if (ok && !MoveFileExW(aside, path, existed ? MOVEFILE_REPLACE_EXISTING : 0)) {
        DWORD error = GetLastError();
        *createdMeanwhile =
            !existed && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS);
        ok = FALSE;
    }
    if (!ok) {
        DeleteFileW(aside);
        return FALSE;
    }
    return TRUE;
}

// One read-modify-write.  `*createdMeanwhile`: the file was missing when
// it was read and had appeared by the time it was to be moved in place.
IniEditResult EditLocked(const WCHAR* path, const IniEdit* edits, INT count,
                         BOOL* createdMeanwhile) {
    FileBytes file;
    IniEdit* applied = NULL;
    WCHAR* text = NULL;
    WCHAR* edited = NULL;
    WCHAR* scratch = NULL;
    BYTE* out = NULL;
    IniEditResult result = INI_FAILED;
    // A new file is written as the program writes its files: UTF-16.
    IniEncoding encoding = INI_UTF16;
    INT length = 0, capacity = 0, editedLength = -1, appliedCount = 0;
    BOOL changed = FALSE;
    DWORD outCount = 0;

    *createdMeanwhile = FALSE;
    if (!ReadWholeFile(path, &file)) goto done;
    // Decided here, under the lock, on the file as read: an edit for new
    // files never lands in one that another edit has just created.
    applied = HeapArray<IniEdit>(count);
    if (applied == NULL) goto done;
    appliedCount = EditsForFile(edits, count, file.exists, applied);
    if (file.exists && file.count > 0) encoding = DetectIniEncoding(file.bytes, file.count);
    text = file.exists ? DecodeText(file, encoding, &length) : HeapArray<WCHAR>(0);
    if (text == NULL) goto done;
    capacity = EditedIniCapacity(length, applied, appliedCount);
    edited = HeapArray<WCHAR>(capacity);
    scratch = HeapArray<WCHAR>(capacity);
    if (edited == NULL || scratch == NULL) goto done;
    editedLength =
        EditIniTexts(text, length, applied, appliedCount, edited, scratch, capacity, &changed);
    if (editedLength < 0) goto done;
    if (!changed) {
        result = INI_UNCHANGED;
        goto done;
    }
    out = EncodeText(edited, editedLength, &encoding, &outCount);
    if (out != NULL && ReplaceFile(path, out, outCount, file.exists, createdMeanwhile))
        result = INI_EDITED;

done:
    HeapRelease(out);
    HeapRelease(scratch);
    HeapRelease(edited);
    HeapRelease(text);
    HeapRelease(applied);
    HeapRelease(file.bytes);
    return result;
}

}  // namespace

IniEditResult EditIniFile(const WCHAR* path, const IniEdit* edits, INT count,
                          IniFollowUp followUp) {
    EnterCriticalSection(&editLock);
    BOOL createdMeanwhile = FALSE;
    IniEditResult result = EditLocked(path, edits, count, &createdMeanwhile);
    // Another program (an editor, a second copy of ours) created the file
    // between the read and the move: the edits go into that file instead,
    // as into any existing one.  Once: a file that keeps coming and going
    // is left alone.
    if (createdMeanwhile) result = EditLocked(path, edits, count, &createdMeanwhile);
    if (result == INI_EDITED && followUp != NULL) followUp(path);
    LeaveCriticalSection(&editLock);
    return result;
}

IniEditResult EditIniFile(const WCHAR* path, const IniEdit& edit) {
    return EditIniFile(path, &edit, 1, NULL);
}
