// Comparison of names (executable names, window titles and classes, paths)
// that folds only the letters A to Z, as the program compares them
// everywhere: other letters must match exactly, whatever the locale.
#pragma once

#include <windows.h>

WCHAR FoldAsciiCase(WCHAR c);

// TRUE when the two NUL-terminated strings are equal but for the case of
// the letters A to Z.
BOOL EqualsIgnoringAsciiCase(const WCHAR* a, const WCHAR* b);

// The file-name part of a path: what follows the last backslash or slash.
const WCHAR* FileNamePart(const WCHAR* path);
