#include "config/value_check.h"

#include "config/settings_map.h"

INT FindUnreadableValues(const WCHAR* path, UnreadableValue* values, INT capacity) {
    INT count = 0;
    for (int i = 0; i < iniKeyCount && count < capacity; ++i) {
        const IniKey& row = iniKeys[i];
        UnreadableValue& found = values[count];
        // The same text GetPrivateProfileIntW converts: the profile reader
        // has already dropped the blanks and quotes around it.  A longer
        // value is cut, but its start decides whether it reads.
        GetPrivateProfileStringW(row.section, row.key, L"", found.value,
                                 UNREADABLE_VALUE_CAPACITY, path);
        if (ProfileTextReadsAsNumber(found.value)) continue;
        found.section = row.section;
        found.key = row.key;
        ++count;
    }
    return count;
}
