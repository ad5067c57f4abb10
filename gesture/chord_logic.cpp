#include "gesture/chord_logic.h"

#include "input/hotkey_mask.h"
#include "platform/text_compare.h"

const WCHAR chordValuePrefix[] = L"按键:";

const WCHAR* ChordTextOfValue(const WCHAR* value) {
    const WCHAR* prefix = chordValuePrefix;
    for (; *prefix != L'\0'; ++prefix, ++value) {
        if (*value != *prefix) return NULL;
    }
    return value;
}

// Every name a chord may hold, each spelt as FormatChord writes it.  The
// letters, digits and F-keys follow a pattern and are read apart.
struct ChordName {
    const WCHAR* name;
    WORD virtualKey;  // for a modifier: its generic key
    WORD appCommand;
    UINT modifier;
};

static const ChordName modifierNames[] = {
    {L"Ctrl", VK_CONTROL, 0, CHORD_CTRL},
    {L"Alt", VK_MENU, 0, CHORD_ALT},
    {L"Shift", VK_SHIFT, 0, CHORD_SHIFT},
    {L"Win", VK_LWIN, 0, CHORD_WIN},
};

static const ChordName keyNames[] = {
    {L"Left", VK_LEFT, 0, 0},
    {L"Right", VK_RIGHT, 0, 0},
    {L"Up", VK_UP, 0, 0},
    {L"Down", VK_DOWN, 0, 0},
    {L"Home", VK_HOME, 0, 0},
    {L"End", VK_END, 0, 0},
    {L"PageUp", VK_PRIOR, 0, 0},
    {L"PageDown", VK_NEXT, 0, 0},
    {L"Insert", VK_INSERT, 0, 0},
    {L"Delete", VK_DELETE, 0, 0},
    {L"Backspace", VK_BACK, 0, 0},
    {L"Tab", VK_TAB, 0, 0},
    {L"Enter", VK_RETURN, 0, 0},
    {L"Esc", VK_ESCAPE, 0, 0},
    {L"Space", VK_SPACE, 0, 0},
    {L"BrowserBack", 0, APPCOMMAND_BROWSER_BACKWARD, 0},
    {L"BrowserForward", 0, APPCOMMAND_BROWSER_FORWARD, 0},
    {L"BrowserRefresh", 0, APPCOMMAND_BROWSER_REFRESH, 0},
    {L"BrowserStop", 0, APPCOMMAND_BROWSER_STOP, 0},
    {L"BrowserHome", 0, APPCOMMAND_BROWSER_HOME, 0},
    {L"BrowserSearch", 0, APPCOMMAND_BROWSER_SEARCH, 0},
    {L"MediaPlayPause", 0, APPCOMMAND_MEDIA_PLAY_PAUSE, 0},
    {L"MediaNext", 0, APPCOMMAND_MEDIA_NEXTTRACK, 0},
    {L"MediaPrev", 0, APPCOMMAND_MEDIA_PREVIOUSTRACK, 0},
    {L"MediaStop", 0, APPCOMMAND_MEDIA_STOP, 0},
    {L"VolumeMute", 0, APPCOMMAND_VOLUME_MUTE, 0},
    {L"VolumeUp", 0, APPCOMMAND_VOLUME_UP, 0},
    {L"VolumeDown", 0, APPCOMMAND_VOLUME_DOWN, 0},
};

enum { NAME_CAPACITY = 16 };  // longer than any name: "BrowserForward" is 14

static BOOL IsBlank(WCHAR c) { return c == L' ' || c == L'\t'; }

// The name of `virtualKey` from the patterns: "A".."Z", "0".."9",
// "F1".."F24".  FALSE for any other key.
static BOOL PatternName(WORD virtualKey, WCHAR (&name)[NAME_CAPACITY]) {
    if ((virtualKey >= L'A' && virtualKey <= L'Z') || (virtualKey >= L'0' && virtualKey <= L'9')) {
        name[0] = static_cast<WCHAR>(virtualKey);
        name[1] = L'\0';
        return TRUE;
    }
    if (virtualKey >= VK_F1 && virtualKey <= VK_F24) {
        INT number = virtualKey - VK_F1 + 1;
        INT i = 0;
        name[i++] = L'F';
        if (number >= 10) name[i++] = static_cast<WCHAR>(L'0' + number / 10);
        name[i++] = static_cast<WCHAR>(L'0' + number % 10);
        name[i] = L'\0';
        return TRUE;
    }
    return FALSE;
}

// The key that a letter, digit or F-key name stands for, 0 for none.  "F"
// with a number from 1 to 24 written without a leading zero.
static WORD PatternKey(const WCHAR* name) {
    WCHAR first = FoldAsciiCase(name[0]);
    if (name[1] == L'\0') {
        if (first >= L'a' && first <= L'z') return static_cast<WORD>(first - L'a' + L'A');
        if (first >= L'0' && first <= L'9') return static_cast<WORD>(first);
        return 0;
    }
    if (first != L'f' || name[1] < L'1' || name[1] > L'9') return 0;
    INT number = name[1] - L'0';
    if (name[2] != L'\0') {
        if (name[2] < L'0' || name[2] > L'9' || name[3] != L'\0') return 0;
        number = number * 10 + (name[2] - L'0');
    }
    return number <= 24 ? static_cast<WORD>(VK_F1 + number - 1) : 0;
}

// Looks `name` up in every class of names; FALSE when it is none of them.
static BOOL LookUpName(const WCHAR* name, ChordName* found) {
    for (const ChordName& entry : modifierNames) {
        if (EqualsIgnoringAsciiCase(name, entry.name)) {
            *found = entry;
            return TRUE;
        }
    }
    for (const ChordName& entry : keyNames) {
        if (EqualsIgnoringAsciiCase(name, entry.name)) {
            *found = entry;
            return TRUE;
        }
    }
    ChordName pattern = {NULL, PatternKey(name), 0, 0};
    *found = pattern;
    return pattern.virtualKey != 0;
}

static ChordProblem Refuse(ChordProblem problem, INT offset, KeyChord* chord, INT* problemAt) {
    chord->modifiers = 0;
    chord->virtualKey = 0;
    chord->appCommand = 0;
    if (problemAt != NULL) *problemAt = offset;
    return problem;
}

// Reads the name that starts at `*at` and the blanks after it, up to the
// "+" or the end, where `*at` is left.
static ChordProblem ReadPart(const WCHAR* text, INT* at, ChordName* entry) {
    INT i = *at;
    INT start = i;
    while (text[i] != L'\0' && text[i] != L'+' && !IsBlank(text[i])) ++i;
    INT length = i - start;
    while (IsBlank(text[i])) ++i;
    *at = i;
    if (length == 0) return CHORD_MISSING_NAME;
    // A blank followed by more than "+" or the end stood inside a name
    // ("Page Up").
    if (text[i] != L'\0' && text[i] != L'+') return CHORD_UNKNOWN_NAME;
    if (length >= NAME_CAPACITY) return CHORD_UNKNOWN_NAME;
    WCHAR name[NAME_CAPACITY];
    for (INT k = 0; k < length; ++k) name[k] = text[start + k];
    name[length] = L'\0';
    return LookUpName(name, entry) ? CHORD_OK : CHORD_UNKNOWN_NAME;
}

ChordProblem ParseChord(const WCHAR* text, KeyChord* chord, INT* problemAt) {
    KeyChord result = {0, 0, 0};
    INT keyAt = -1;  // where the key or app key stands, -1 while none has come
    INT i = 0;
    while (IsBlank(text[i])) ++i;
    if (text[i] == L'\0') return Refuse(CHORD_EMPTY, i, chord, problemAt);
    for (;;) {
        while (IsBlank(text[i])) ++i;
        INT partAt = i;
        ChordName entry;
        ChordProblem problem = ReadPart(text, &i, &entry);
        if (problem != CHORD_OK) return Refuse(problem, partAt, chord, problemAt);
        if (entry.modifier != 0) {
            if (result.modifiers & entry.modifier)
                return Refuse(CHORD_DOUBLED_MODIFIER, partAt, chord, problemAt);
            result.modifiers |= entry.modifier;
        } else {
            if (keyAt >= 0) return Refuse(CHORD_TWO_KEYS, partAt, chord, problemAt);
            keyAt = partAt;
            result.virtualKey = entry.virtualKey;
            result.appCommand = entry.appCommand;
        }
        if (text[i] == L'\0') break;
        ++i;  // the "+"
    }
    if (keyAt < 0) return Refuse(CHORD_NO_KEY, 0, chord, problemAt);
    // An app command carries no Alt or Win at all, and a program that reads
    // Ctrl or Shift from it would act differently from the key the user
    // bound: a combination is refused rather than half delivered.
    if (result.appCommand != 0 && result.modifiers != 0)
        return Refuse(CHORD_APP_KEY_WITH_MODIFIER, keyAt, chord, problemAt);
    *chord = result;
    if (problemAt != NULL) *problemAt = 0;
    return CHORD_OK;
}

const char* ChordProblemText(ChordProblem problem) {
    switch (problem) {
    case CHORD_OK: return "key chord read";
    case CHORD_EMPTY: return "key chord is empty";
    case CHORD_MISSING_NAME: return "key chord lacks a name at character %d";
    case CHORD_UNKNOWN_NAME: return "key chord has an unknown name at character %d";
    case CHORD_DOUBLED_MODIFIER: return "key chord repeats a modifier at character %d";
    case CHORD_TWO_KEYS: return "key chord has a second key at character %d";
    case CHORD_NO_KEY: return "key chord has modifiers but no key";
    case CHORD_APP_KEY_WITH_MODIFIER: return "key chord combines an app key with modifiers at %d";
    }
    return "key chord refused";
}

static void Append(WCHAR (&text)[CHORD_TEXT_CAPACITY], INT* length, const WCHAR* part) {
    if (*length > 0) text[(*length)++] = L'+';
    for (; *part != L'\0'; ++part) text[(*length)++] = *part;
    text[*length] = L'\0';
}

BOOL FormatChord(const KeyChord& chord, WCHAR (&text)[CHORD_TEXT_CAPACITY]) {
    text[0] = L'\0';
    const UINT allModifiers = CHORD_CTRL | CHORD_ALT | CHORD_SHIFT | CHORD_WIN;
    if ((chord.modifiers & ~allModifiers) != 0) return FALSE;
    if ((chord.virtualKey == 0) == (chord.appCommand == 0)) return FALSE;
    if (chord.appCommand != 0 && chord.modifiers != 0) return FALSE;
    WCHAR pattern[NAME_CAPACITY];
    const WCHAR* keyName = NULL;
    if (chord.virtualKey != 0 && PatternName(chord.virtualKey, pattern)) keyName = pattern;
    for (const ChordName& entry : keyNames) {
        if (keyName != NULL) break;
        if (chord.virtualKey != 0 ? entry.virtualKey == chord.virtualKey
                                  : entry.appCommand == chord.appCommand)
            keyName = entry.name;
    }
    if (keyName == NULL) return FALSE;
    INT length = 0;
    for (const ChordName& entry : modifierNames) {
        if (chord.modifiers & entry.modifier) Append(text, &length, entry.name);
    }
    Append(text, &length, keyName);
    return TRUE;
}

ForegroundStep DecideForeground(const ForegroundFacts& facts) {
    // Checked first: a chord is never typed into the desktop or the
    // taskbar, even when it is in front.
    if (!facts.targetOrdinary) return FOREGROUND_NOT_ORDINARY;
    if (facts.targetInFront) return FOREGROUND_TYPE;
    switch (facts.stage) {
    case FOREGROUND_NOT_TRIED:
        // Where the system lets us, plainly; elsewhere a refused call would
        // only flash the target's taskbar button, so the lock is lifted first.
        if (facts.foregroundOurs || facts.idleMs >= facts.lockTimeoutMs) return FOREGROUND_SET;
        return FOREGROUND_UNLOCK_AND_SET;
    case FOREGROUND_SET_TRIED: return FOREGROUND_UNLOCK_AND_SET;
    case FOREGROUND_UNLOCK_TRIED: break;
    }
    // Typed now, the chord would land in whatever window is in front.
    return FOREGROUND_GIVE_UP;
}

// The held keys, in HeldKey bit order.  Right Ctrl, right Alt and both Win
// keys are extended keys: without the flag the system takes the right Ctrl
// or Alt for the left one.  Right Shift has a scan code of its own and is
// no extended key.
static const ChordKeyEvent heldKeys[HELD_KEY_COUNT] = {
    {VK_LCONTROL, 0, 0}, {VK_RCONTROL, 0, 1}, {VK_LMENU, 0, 0}, {VK_RMENU, 0, 1},
    {VK_LSHIFT, 0, 0},   {VK_RSHIFT, 0, 0},   {VK_LWIN, 0, 1},  {VK_RWIN, 0, 1},
};

WORD HeldKeyVirtualKey(INT index) {
    return index >= 0 && index < HELD_KEY_COUNT ? heldKeys[index].virtualKey : 0;
}

// The keys of the navigation block share their codes with the number pad;
// the extended flag tells the system which one is meant (Shift+Left on the
// number pad would move without selecting while Num Lock is on).
static BYTE IsExtendedKey(WORD virtualKey) {
    switch (virtualKey) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_INSERT:
    case VK_DELETE:
    case VK_LWIN:
    case VK_RWIN:
    case VK_RCONTROL:
    case VK_RMENU: return 1;
    }
    return 0;
}

// Alt and Win open a menu when let go with nothing between press and release.
static const UINT heldNeedingMask = HELD_LMENU | HELD_RMENU | HELD_LWIN | HELD_RWIN;

static void Add(ChordKeyEvent* events, INT* count, WORD virtualKey, BYTE up) {
    ChordKeyEvent event = {virtualKey, up, IsExtendedKey(virtualKey)};
    events[(*count)++] = event;
}

static void AddMask(ChordKeyEvent* events, INT* count) {
    Add(events, count, MASK_KEY, 0);
    Add(events, count, MASK_KEY, 1);
}

INT PlanChordKeys(const KeyChord& chord, UINT held, ChordKeyEvent (&events)[CHORD_PLAN_CAPACITY]) {
    if (chord.virtualKey == 0) return 0;
    INT count = 0;
    // The mask first: the user's own press of Alt may have had nothing
    // after it yet.
    if (held & heldNeedingMask) AddMask(events, &count);
    for (INT i = 0; i < HELD_KEY_COUNT; ++i) {
        if (held & (1u << i)) Add(events, &count, heldKeys[i].virtualKey, 1);
    }
    for (const ChordName& entry : modifierNames) {
        if (chord.modifiers & entry.modifier) Add(events, &count, entry.virtualKey, 0);
    }
    Add(events, &count, chord.virtualKey, 0);
    Add(events, &count, chord.virtualKey, 1);
    for (INT m = ARRAYSIZE(modifierNames) - 1; m >= 0; --m) {
        if (chord.modifiers & modifierNames[m].modifier)
            Add(events, &count, modifierNames[m].virtualKey, 1);
    }
    for (INT i = HELD_KEY_COUNT - 1; i >= 0; --i) {
        if (held & (1u << i)) Add(events, &count, heldKeys[i].virtualKey, 0);
    }
    // The user's real release comes later and must find a key between.
    if (held & heldNeedingMask) AddMask(events, &count);
    return count;
}

INT PlanForegroundUnlock(UINT held, ChordKeyEvent (&events)[UNLOCK_PLAN_CAPACITY]) {
    INT count = 0;
    UINT heldAlt = held & (HELD_LMENU | HELD_RMENU);
    if (heldAlt == 0) {
        Add(events, &count, VK_MENU, 0);
        AddMask(events, &count);
        Add(events, &count, VK_MENU, 1);
        return count;
    }
    WORD alt = (heldAlt & HELD_LMENU) ? VK_LMENU : VK_RMENU;
    AddMask(events, &count);
    Add(events, &count, alt, 1);
    Add(events, &count, alt, 0);
    AddMask(events, &count);
    return count;
}
