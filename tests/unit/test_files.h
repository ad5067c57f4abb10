// Files as the tests write and read them: whole, byte for byte, so that a
// test sees the encoding the program left as well as the text.
#pragma once

#include <windows.h>

#include <string>

// The whole file; empty when it cannot be opened.
std::string ReadBytes(const std::wstring& path);

// Replaces the file with `bytes`; fails the test when it cannot.
void WriteBytes(const std::wstring& path, const std::string& bytes);

// Writes `text` as UTF-16LE with a byte-order mark, as the program creates it.
void WriteUnicodeIni(const std::wstring& path, const std::wstring& text);

// TRUE when the ANSI code page holds every character of `text` (a Chinese
// one holds the INI file's names and arrows; a Western one does not).
BOOL AnsiHolds(const std::wstring& text);
