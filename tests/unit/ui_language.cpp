#include "tests/unit/ui_language.h"

#include <vector>

namespace {

BOOL CALLBACK AddBlock(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param) {
    if (IS_INTRESOURCE(name))
        reinterpret_cast<std::vector<UINT>*>(param)->push_back(
            static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)));
    return TRUE;
}

BOOL CALLBACK AddLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR param) {
    reinterpret_cast<std::set<LANGID>*>(param)->insert(language);
    return TRUE;
}

std::vector<UINT> StringBlocks(HMODULE module) {
    std::vector<UINT> blocks;
    EnumResourceNamesW(module, MAKEINTRESOURCEW(6) /* RT_STRING */, AddBlock,
                       reinterpret_cast<LONG_PTR>(&blocks));
    return blocks;
}

typedef LANGID(WINAPI* SetThreadUILanguageProc)(LANGID);
typedef LANGID(WINAPI* GetThreadUILanguageProc)();

// Both absent before Windows Vista, where the thread locale alone counts.
template <typename Proc>
Proc FindKernel32(const char* name) {
    return reinterpret_cast<Proc>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

}  // namespace

std::map<UINT, std::wstring> StringTableOf(HMODULE module, LANGID language) {
    std::map<UINT, std::wstring> strings;
    for (UINT block : StringBlocks(module)) {
        HRSRC found = FindResourceExW(module, MAKEINTRESOURCEW(6), MAKEINTRESOURCEW(block),
                                      language);
        if (found == NULL) continue;
        const WCHAR* data = static_cast<const WCHAR*>(LockResource(LoadResource(module, found)));
        const WCHAR* end = data + SizeofResource(module, found) / sizeof(WCHAR);
        // A block holds 16 strings, each its length and then its units.
        for (UINT i = 0; i < 16 && data < end; ++i) {
            UINT length = *data++;
            if (length > 0) strings[(block - 1) * 16 + i] = std::wstring(data, length);
            data += length;
        }
    }
    return strings;
}

std::set<LANGID> StringTableLanguages(HMODULE module) {
    std::set<LANGID> languages;
    for (UINT block : StringBlocks(module))
        EnumResourceLanguagesW(module, MAKEINTRESOURCEW(6), MAKEINTRESOURCEW(block), AddLanguage,
                               reinterpret_cast<LONG_PTR>(&languages));
    return languages;
}

LANGID UserStringLanguage() {
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE ? LANGID_ZH_CN : LANGID_EN_US;
}

ScopedUiLanguage::ScopedUiLanguage(LANGID language)
    : oldLocale(GetThreadLocale()), oldUiLanguage(0) {
    SetThreadUILanguageProc set = FindKernel32<SetThreadUILanguageProc>("SetThreadUILanguage");
    GetThreadUILanguageProc get = FindKernel32<GetThreadUILanguageProc>("GetThreadUILanguage");
    if (set != NULL && get != NULL) {
        oldUiLanguage = get();
        set(language);
    }
    SetThreadLocale(MAKELCID(language, SORT_DEFAULT));
}

ScopedUiLanguage::~ScopedUiLanguage() {
    SetThreadLocale(oldLocale);
    SetThreadUILanguageProc set = FindKernel32<SetThreadUILanguageProc>("SetThreadUILanguage");
    if (set != NULL && oldUiLanguage != 0) set(oldUiLanguage);
}
