/*
 * Reads and writes test files as raw bytes through Win32 handles, so encodings and byte-order
 * marks arrive exactly as written; WriteUnicodeIni builds on WriteBytes, and AnsiHolds asks the
 * ANSI code page whether a text converts without loss.
 */
#include "tests/unit/test_files.h"

#include <gtest/gtest.h>

std::string ReadBytes(const std::wstring& path) {
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0,
                              NULL);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char buffer[4096];
    DWORD got;
    while (ReadFile(file, buffer, sizeof buffer, &got, NULL) && got > 0) bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, NULL);
    CloseHandle(file);
}

void WriteUnicodeIni(const std::wstring& path, const std::wstring& text) {
    // The length 2 is given explicitly so both mark bytes are kept as data.
    std::string bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(WCHAR));
    WriteBytes(path, bytes);
}

BOOL AnsiHolds(const std::wstring& text) {
    BOOL lossy = FALSE;
    // With no output buffer, the call only measures; `lossy` turns TRUE when any character needs
    // the default replacement.
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), NULL, 0, NULL,
                        &lossy);
    return !lossy;
}
