#include "config/ini_edit_logic.h"

#include <string.h>

#include "platform/text_compare.h"

namespace {

BOOL IsBlank(WCHAR c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

// One line of the text: [begin, end) with its line break, and the part
// without blanks around it, [first, last).
struct Line {
    INT begin, end, first, last;
};

Line LineAt(const WCHAR* text, INT length, INT begin) {
    Line line = {begin, begin, begin, begin};
    while (line.end < length && text[line.end] != L'\n') ++line.end;
    INT content = line.end;
    if (line.end < length) ++line.end;  // the '\n'
    line.first = begin;
    line.last = content;
    while (line.first < line.last && IsBlank(text[line.first])) ++line.first;
    while (line.last > line.first && IsBlank(text[line.last - 1])) --line.last;
    return line;
}

BOOL EqualsFolded(const WCHAR* a, INT length, const WCHAR* b) {
    for (INT i = 0; i < length; ++i) {
        if (b[i] == L'\0' || FoldAsciiCase(a[i]) != FoldAsciiCase(b[i])) return FALSE;
    }
    return b[length] == L'\0';
}

// A header line "[name]" (blanks around it allowed) naming `section`.
BOOL IsHeaderOf(const WCHAR* text, const Line& line, const WCHAR* section) {
    INT size = line.last - line.first;
    return size >= 2 && text[line.last - 1] == L']' &&
           EqualsFolded(text + line.first + 1, size - 2, section);
}

// Where the edit lands, found in one pass before anything is written.
struct Plan {
    INT insertAt;      // after the section's last non-blank line; -1: no section
    INT firstMatch;    // begin of the first line with the key; -1: none
    BOOL listed;       // a bare line to add is there already
    INT readerUnits;   // the section's lines as the profile reader returns them
};

Plan PlanEdit(const WCHAR* text, INT length, const IniEdit& edit) {
    Plan plan = {-1, -1, FALSE, 0};
    BOOL inSection = FALSE;
    for (INT begin = 0; begin < length;) {
        Line line = LineAt(text, length, begin);
        begin = line.end;
        if (line.first == line.last) continue;
        if (text[line.first] == L'[') {
            if (inSection) break;
            inSection = IsHeaderOf(text, line, edit.section);
            if (inSection) plan.insertAt = line.end;
            continue;
        }
        if (!inSection) continue;
        plan.insertAt = line.end;
        INT size = line.last - line.first;
        // Comments too: some readers return them, which only makes the
        // count err on the safe side for those that do not.
        plan.readerUnits += size + 1;
        if (edit.key == NULL && edit.line != NULL &&
            EqualsFolded(text + line.first, size, edit.line))
            plan.listed = TRUE;
        if (plan.firstMatch < 0 && edit.key != NULL &&
            IniLineHasKey(text + line.first, size, edit.key))
            plan.firstMatch = line.begin;
    }
    return plan;
}

// Bounded writer: stops writing, and remembers it, once the buffer is full.
struct Writer {
    WCHAR* out;
    INT used;
    INT capacity;
    BOOL full;

    void Put(const WCHAR* units, INT count) {
        if (full || count > capacity - used) {
            full = TRUE;
            return;
        }
        memcpy(out + used, units, count * sizeof(WCHAR));
        used += count;
    }
    void Put(const WCHAR* text) { Put(text, lstrlenW(text)); }
};

const WCHAR lineBreak[] = L"\r\n";

// TRUE when text[0..length) is `line`, unit for unit.
BOOL SameUnits(const WCHAR* text, INT length, const WCHAR* line) {
    return lstrlenW(line) == length && memcmp(text, line, length * sizeof(WCHAR)) == 0;
}

// The added line, and the section header before it when the file has none.
// A last line without its break gets one first.
void PutAddition(Writer& writer, const WCHAR* text, INT at, const IniEdit& edit, BOOL withHeader) {
    if (at > 0 && text[at - 1] != L'\n') writer.Put(lineBreak);
    if (withHeader) {
        writer.Put(L"[");
        writer.Put(edit.section);
        writer.Put(L"]");
        writer.Put(lineBreak);
    }
    writer.Put(edit.line);
    writer.Put(lineBreak);
}

}  // namespace

BOOL IniLineHasKey(const WCHAR* text, INT length, const WCHAR* key) {
    INT equals = 0;
    while (equals < length && text[equals] != L'=') ++equals;
    if (equals == length) return FALSE;
    INT first = 0, last = equals;
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    return last > first && EqualsFolded(text + first, last - first, key);
}

INT EditsForFile(const IniEdit* edits, INT count, BOOL fileExists, IniEdit* kept) {
    INT keptCount = 0;
    for (INT i = 0; i < count; ++i) {
        if (edits[i].newFileOnly && fileExists) continue;
        kept[keptCount++] = edits[i];
    }
    return keptCount;
}

INT EditedIniCapacity(INT length, const IniEdit& edit) {
    INT line = edit.line != NULL ? lstrlenW(edit.line) : 0;
    return length + lstrlenW(edit.section) + line + 8;
}

INT EditedIniCapacity(INT length, const IniEdit* edits, INT count) {
    INT capacity = length;
    for (INT i = 0; i < count; ++i) capacity += EditedIniCapacity(0, edits[i]);
    return capacity;
}

INT EditIniText(const WCHAR* text, INT length, const IniEdit& edit, WCHAR* out, INT capacity,
                BOOL* changed) {
    Plan plan = PlanEdit(text, length, edit);
    Writer writer = {out, 0, capacity, FALSE};
    *changed = FALSE;
    BOOL adding = edit.line != NULL && !edit.removeLine && plan.firstMatch < 0 && !plan.listed &&
                  (edit.sectionLimit <= 0 ||
                   plan.readerUnits + lstrlenW(edit.line) + 1 <= edit.sectionLimit);
    // Only the first section of the name counts, as for the profile reader.
    BOOL inSection = FALSE, passed = FALSE;
    for (INT begin = 0; begin < length;) {
        Line line = LineAt(text, length, begin);
        begin = line.end;
        if (adding && line.begin == plan.insertAt) {
            PutAddition(writer, text, line.begin, edit, FALSE);
            *changed = TRUE;
            adding = FALSE;
        }
        if (line.first < line.last && text[line.first] == L'[') {
            if (inSection) passed = TRUE;
            inSection = !passed && IsHeaderOf(text, line, edit.section);
        }
        if (inSection && edit.removeLine && edit.key == NULL && edit.line != NULL &&
            line.first < line.last && text[line.first] != L'[' &&
            EqualsFolded(text + line.first, line.last - line.first, edit.line)) {
            *changed = TRUE;  // a bare line taken off the list
            continue;
        }
        BOOL keyed = inSection && edit.key != NULL && line.first < line.last &&
                     text[line.first] != L'[' &&
                     IniLineHasKey(text + line.first, line.last - line.first, edit.key);
        if (!keyed) {
            writer.Put(text + line.begin, line.end - line.begin);
            continue;
        }
        if (line.begin != plan.firstMatch || edit.line == NULL) {
            *changed = TRUE;  // dropped
            continue;
        }
        // The replacement keeps the break the line had (none on a last line).
        INT lineBreakAt = line.end;
        if (lineBreakAt > line.begin && text[lineBreakAt - 1] == L'\n') --lineBreakAt;
        if (lineBreakAt > line.begin && text[lineBreakAt - 1] == L'\r') --lineBreakAt;
        if (!SameUnits(text + line.begin, lineBreakAt - line.begin, edit.line)) *changed = TRUE;
        writer.Put(edit.line);
        writer.Put(text + lineBreakAt, line.end - lineBreakAt);
    }
    if (adding) {
        PutAddition(writer, text, length, edit, plan.insertAt < 0);
        *changed = TRUE;
    }
    return writer.full ? -1 : writer.used;
}

INT EditIniTexts(const WCHAR* text, INT length, const IniEdit* edits, INT count, WCHAR* out,
                 WCHAR* scratch, INT capacity, BOOL* changed) {
    *changed = FALSE;
    if (count <= 0) {
        if (length > capacity) return -1;
        memcpy(out, text, length * sizeof(WCHAR));
        return length;
    }
    // Each edit reads what the one before wrote, into the other buffer,
    // so that the last one writes into `out`.
    const WCHAR* source = text;
    INT sourceLength = length;
    for (INT i = 0; i < count; ++i) {
        WCHAR* target = (count - 1 - i) % 2 == 0 ? out : scratch;
        BOOL one = FALSE;
        INT written = EditIniText(source, sourceLength, edits[i], target, capacity, &one);
        if (written < 0) return -1;
        if (one) *changed = TRUE;
        source = target;
        sourceLength = written;
    }
    return sourceLength;
}
