/*
 * Compares names folding only A to Z, and finds a path's file name after its last separator.
 */
#include "platform/text_compare.h"

WCHAR FoldAsciiCase(WCHAR c) { return (c >= L'A' && c <= L'Z') ? static_cast<WCHAR>(c + 32) : c; }

BOOL EqualsIgnoringAsciiCase(const WCHAR* a, const WCHAR* b) {
    for (;; ++a, ++b) {
        if (FoldAsciiCase(*a) != FoldAsciiCase(*b)) return FALSE;
        // Tested after the comparison, so a string that ends early fails against the other's
        // letter.
        if (*a == L'\0') return TRUE;
    }
}

const WCHAR* FileNamePart(const WCHAR* path) {
    const WCHAR* name = path;
    for (const WCHAR* p = path; *p != L'\0'; ++p) {
        if (*p == L'\\' || *p == L'/') name = p + 1;
    }
    return name;
}
