// The string table as the resource loader holds it, read block by block
// with explicit languages, and a thread put into another UI language.
#pragma once

#include <windows.h>

#include <map>
#include <set>
#include <string>

const LANGID LANGID_ZH_CN = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);
const LANGID LANGID_EN_US = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// Every string of `language` in the module's string table, by identifier.
// An identifier whose text is empty counts as absent, as LoadStringW sees it.
std::map<UINT, std::wstring> StringTableOf(HMODULE module, LANGID language);

// Every language that any string-table block of the module is stored in.
std::set<LANGID> StringTableLanguages(HMODULE module);

// The block the loader gives this user: Chinese for a Chinese UI language,
// else English.
LANGID UserStringLanguage();

// Makes the calling thread load resources as a user of `language` would,
// until the object goes: the thread UI language (Windows Vista and later)
// and the thread locale (Windows XP, and Wine, whose loader follows it).
class ScopedUiLanguage {
public:
    explicit ScopedUiLanguage(LANGID language);
    ~ScopedUiLanguage();
    ScopedUiLanguage(const ScopedUiLanguage&) = delete;
    ScopedUiLanguage& operator=(const ScopedUiLanguage&) = delete;

private:
    LCID oldLocale;
    LANGID oldUiLanguage;
};
