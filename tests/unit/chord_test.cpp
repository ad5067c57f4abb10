// Key chords bound to gestures: reading "按键:Ctrl+W", writing a chord back,
// bringing the target to the front, the key events that type a chord while
// the user holds the gesture key, and what real windows receive.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gesture/chord_action.h"
#include "gesture/chord_logic.h"
#include "input/hotkey_mask.h"
#include "tests/unit/test_windows.h"

namespace {

// --- the value's prefix ---------------------------------------------------

TEST(ChordValue, OnlyTheExactPrefixMakesAKeyChord) {
    // Each row pairs a setting value with the chord text that ChordTextOfValue should hand back
    // from it, or NULL when the value is no key chord at all.
    const struct {
        const WCHAR* value;
        const WCHAR* chord;  // NULL: no key chord
    } cases[] = {
        {L"按键:Ctrl+W", L"Ctrl+W"},
        {L"按键: Ctrl + W", L" Ctrl + W"},  // the blanks are the parser's
        {L"按键:", L""},                    // a chord, and an empty one
        {L"按键：Ctrl+W", NULL},            // full-width colon
        {L"按键 :Ctrl+W", NULL},
        {L" 按键:Ctrl+W", NULL},
        {L"按键", NULL},
        {L"按:W", NULL},
        {L"键:W", NULL},
        {L"notepad.exe", NULL},
        {L"6", NULL},
        {L"", NULL},
    };
    // A match returns the text just after the colon, unchanged, so leading blanks and an empty
    // remainder still count as chords. Any other spacing, a different colon, or a partial prefix
    // gives nullptr.
    for (const auto& c : cases) {
        const WCHAR* chord = ChordTextOfValue(c.value);
        if (c.chord == NULL) {
            EXPECT_EQ(chord, nullptr) << c.value;
        } else {
            // ASSERT rather than EXPECT, because the string compare on the next line would read
            // through a null pointer.
            ASSERT_NE(chord, nullptr) << c.value;
            EXPECT_STREQ(chord, c.chord);
        }
    }
}

// --- parsing --------------------------------------------------------------

struct Parsed {
    // The three fields hold what ParseChord returns and the two values it writes through its out
    // pointers.
    ChordProblem problem;
    KeyChord chord;
    // Index into the text where a refusal was found. The tests below compare it only on refusals.
    INT at;
};

// Fills every out field with junk first, so the refusal test can prove ParseChord zeroes the chord
// rather than leaving it as it was.
Parsed Parse(const WCHAR* text) {
    Parsed parsed;
    parsed.chord = {0xFF, 0x1234, 0x5678};  // junk that a refusal must clear
    // Also junk: every refusal row below expects a real index of 0 or more in its place.
    parsed.at = -7;
    parsed.problem = ParseChord(text, &parsed.chord, &parsed.at);
    return parsed;
}

// Every name of a key and of an app key, with what it stands for.
const struct {
    // Either virtualKey or appCommand is nonzero, never both. The first fifteen rows are keyboard
    // keys and the last thirteen are app commands.
    const WCHAR* name;
    WORD virtualKey;
    WORD appCommand;
} namedKeys[] = {
    {L"Left", VK_LEFT, 0},
    {L"Right", VK_RIGHT, 0},
    {L"Up", VK_UP, 0},
    {L"Down", VK_DOWN, 0},
    {L"Home", VK_HOME, 0},
    {L"End", VK_END, 0},
    {L"PageUp", VK_PRIOR, 0},
    {L"PageDown", VK_NEXT, 0},
    {L"Insert", VK_INSERT, 0},
    {L"Delete", VK_DELETE, 0},
    {L"Backspace", VK_BACK, 0},
    {L"Tab", VK_TAB, 0},
    {L"Enter", VK_RETURN, 0},
    {L"Esc", VK_ESCAPE, 0},
    {L"Space", VK_SPACE, 0},
    {L"BrowserBack", 0, APPCOMMAND_BROWSER_BACKWARD},
    {L"BrowserForward", 0, APPCOMMAND_BROWSER_FORWARD},
    {L"BrowserRefresh", 0, APPCOMMAND_BROWSER_REFRESH},
    {L"BrowserStop", 0, APPCOMMAND_BROWSER_STOP},
    {L"BrowserHome", 0, APPCOMMAND_BROWSER_HOME},
    {L"BrowserSearch", 0, APPCOMMAND_BROWSER_SEARCH},
    {L"MediaPlayPause", 0, APPCOMMAND_MEDIA_PLAY_PAUSE},
    {L"MediaNext", 0, APPCOMMAND_MEDIA_NEXTTRACK},
    {L"MediaPrev", 0, APPCOMMAND_MEDIA_PREVIOUSTRACK},
    {L"MediaStop", 0, APPCOMMAND_MEDIA_STOP},
    {L"VolumeMute", 0, APPCOMMAND_VOLUME_MUTE},
    {L"VolumeUp", 0, APPCOMMAND_VOLUME_UP},
    {L"VolumeDown", 0, APPCOMMAND_VOLUME_DOWN},
};

// Changes only ASCII letters. For example, 'a' (0x61) minus 32 gives 'A' (0x41), and every other
// character is left alone.
std::wstring Folded(const WCHAR* name, bool upper) {
    std::wstring s(name);
    for (WCHAR& c : s) {
        if (upper && c >= L'a' && c <= L'z') c = static_cast<WCHAR>(c - 32);
        if (!upper && c >= L'A' && c <= L'Z') c = static_cast<WCHAR>(c + 32);
    }
    return s;
}

// Each name is tried three ways, as written, all lower and all upper, for example "PageUp",
// "pageup" and "PAGEUP". All three must give the same key, with no modifiers.
TEST(ParseChord, EveryNamedKeyInAnyCase) {
    for (const auto& k : namedKeys) {
        for (const std::wstring& spelling :
             {std::wstring(k.name), Folded(k.name, false), Folded(k.name, true)}) {
            Parsed p = Parse(spelling.c_str());
            ASSERT_EQ(p.problem, CHORD_OK) << spelling;
            EXPECT_EQ(p.chord.modifiers, 0u) << spelling;
            EXPECT_EQ(p.chord.virtualKey, k.virtualKey) << spelling;
            EXPECT_EQ(p.chord.appCommand, k.appCommand) << spelling;
        }
    }
}

// Letters fold to their upper-case virtual key, digits map to themselves, and F1 to F24 map to
// VK_F1 through VK_F24.
TEST(ParseChord, LettersDigitsAndFunctionKeys) {
    const struct {
        const WCHAR* text;
        WORD virtualKey;
    } cases[] = {
        {L"A", 'A'},     {L"a", 'A'},     {L"Z", 'Z'},      {L"z", 'Z'},      {L"F", 'F'},
        {L"0", '0'},     {L"9", '9'},     {L"F1", VK_F1},   {L"f1", VK_F1},   {L"F9", VK_F9},
        {L"F10", VK_F10}, {L"f12", VK_F12}, {L"F20", VK_F20}, {L"F24", VK_F24},
    };
    for (const auto& c : cases) {
        Parsed p = Parse(c.text);
        ASSERT_EQ(p.problem, CHORD_OK) << c.text;
        EXPECT_EQ(p.chord.virtualKey, c.virtualKey) << c.text;
        EXPECT_EQ(p.chord.modifiers, 0u) << c.text;
        EXPECT_EQ(p.chord.appCommand, 0) << c.text;
    }
}

// Modifiers and the key may come in any order, with any blanks or tabs around the plus signs. The
// parse must give the same set of modifier bits whatever the order.
TEST(ParseChord, ModifiersInAnyOrderCaseAndSpacing) {
    const struct {
        const WCHAR* text;
        UINT modifiers;
        WORD virtualKey;
    } cases[] = {
        {L"Ctrl+W", CHORD_CTRL, 'W'},
        {L"Alt+Left", CHORD_ALT, VK_LEFT},
        {L"Ctrl+Shift+T", CHORD_CTRL | CHORD_SHIFT, 'T'},
        {L"Win+D", CHORD_WIN, 'D'},
        {L"F5", 0, VK_F5},
        {L"ctrl+shift+t", CHORD_CTRL | CHORD_SHIFT, 'T'},
        {L"CTRL+ALT+DELETE", CHORD_CTRL | CHORD_ALT, VK_DELETE},
        {L"T+Shift+Ctrl", CHORD_CTRL | CHORD_SHIFT, 'T'},  // a chord is a set
        {L"Win+Shift+Alt+Ctrl+F24", CHORD_CTRL | CHORD_ALT | CHORD_SHIFT | CHORD_WIN, VK_F24},
        {L" Ctrl + W ", CHORD_CTRL, 'W'},
        {L"\tCtrl\t+\tW\t", CHORD_CTRL, 'W'},
        {L"Shift+9", CHORD_SHIFT, '9'},
        {L"Alt+Space", CHORD_ALT, VK_SPACE},
    };
    for (const auto& c : cases) {
        Parsed p = Parse(c.text);
        ASSERT_EQ(p.problem, CHORD_OK) << c.text;
        EXPECT_EQ(p.chord.modifiers, c.modifiers) << c.text;
        EXPECT_EQ(p.chord.virtualKey, c.virtualKey) << c.text;
        EXPECT_EQ(p.chord.appCommand, 0) << c.text;
    }
}

// `at` points where the fault starts. For "   " it is 3, the end of the blanks. For "Ctrl++W" it
// is 5, the empty name between the plus signs. For "A+B" it is 2, the second key. For
// "ctrl+W+CTRL" it is 7, the repeated modifier. For an app key with a modifier, it points at the
// app key. An unknown name runs up to the next plus sign, blanks included, so "Ctrl W" fails at 0.
TEST(ParseChord, RefusalsSayWhyAndWhere) {
    const struct {
        const WCHAR* text;
        ChordProblem problem;
        INT at;
    } cases[] = {
        {L"", CHORD_EMPTY, 0},
        {L"   ", CHORD_EMPTY, 3},
        {L"Ctrl+", CHORD_MISSING_NAME, 5},
        {L"Ctrl+  ", CHORD_MISSING_NAME, 7},
        {L"+W", CHORD_MISSING_NAME, 0},
        {L"Ctrl++W", CHORD_MISSING_NAME, 5},
        {L"Ctrl+ +W", CHORD_MISSING_NAME, 6},
        {L"+", CHORD_MISSING_NAME, 0},
        {L"A+B", CHORD_TWO_KEYS, 2},
        {L"Ctrl+Left+Right", CHORD_TWO_KEYS, 10},
        {L"W+BrowserBack", CHORD_TWO_KEYS, 2},
        {L"Foo", CHORD_UNKNOWN_NAME, 0},
        {L"Ctrl+Foo", CHORD_UNKNOWN_NAME, 5},
        {L"Ctrl+Page Up", CHORD_UNKNOWN_NAME, 5},  // no blank inside a name
        {L"Ctrl W", CHORD_UNKNOWN_NAME, 0},
        {L"Ctrl-W", CHORD_UNKNOWN_NAME, 0},
        {L"Control+W", CHORD_UNKNOWN_NAME, 0},
        {L"Ctrl+W,", CHORD_UNKNOWN_NAME, 5},
        {L"AA", CHORD_UNKNOWN_NAME, 0},
        {L"F0", CHORD_UNKNOWN_NAME, 0},
        {L"F25", CHORD_UNKNOWN_NAME, 0},
        {L"F01", CHORD_UNKNOWN_NAME, 0},
        {L"F1a", CHORD_UNKNOWN_NAME, 0},
        {L"F100", CHORD_UNKNOWN_NAME, 0},
        {L"BrowserForwardAndBack", CHORD_UNKNOWN_NAME, 0},  // longer than any name
        {L"Ｗ", CHORD_UNKNOWN_NAME, 0},      // full-width letter: only A to Z fold
        {L"Ctrl+ｗ", CHORD_UNKNOWN_NAME, 5},
        {L"Ctrl", CHORD_NO_KEY, 0},
        {L"Ctrl+Shift", CHORD_NO_KEY, 0},
        {L"Ctrl+Ctrl+W", CHORD_DOUBLED_MODIFIER, 5},
        {L"ctrl+W+CTRL", CHORD_DOUBLED_MODIFIER, 7},
        {L"Ctrl+BrowserBack", CHORD_APP_KEY_WITH_MODIFIER, 5},
        {L"VolumeUp+Shift", CHORD_APP_KEY_WITH_MODIFIER, 0},
        {L"Win+MediaNext", CHORD_APP_KEY_WITH_MODIFIER, 4},
    };
    // Besides the reason and place, every refusal must leave all three chord fields zero,
    // overwriting the junk Parse put there.
    for (const auto& c : cases) {
        Parsed p = Parse(c.text);
        EXPECT_EQ(p.problem, c.problem) << c.text;
        EXPECT_EQ(p.at, c.at) << c.text;
        EXPECT_EQ(p.chord.modifiers, 0u) << c.text;
        EXPECT_EQ(p.chord.virtualKey, 0) << c.text;
        EXPECT_EQ(p.chord.appCommand, 0) << c.text;
    }
}

// The reasons go into a gesture's debug line, which holds 63 characters of
// outcome formatted with one number.
TEST(ParseChord, EveryReasonFitsTheDebugLine) {
    // Walks the enum as a run of consecutive values from CHORD_OK to CHORD_APP_KEY_WITH_MODIFIER.
    // A new reason added after the last one needs this bound moved.
    for (int problem = CHORD_OK; problem <= CHORD_APP_KEY_WITH_MODIFIER; ++problem) {
        const char* text = ChordProblemText(static_cast<ChordProblem>(problem));
        char line[256];
        // -2147483647 prints as eleven characters, as wide as any 32-bit %d gets. So a text that
        // passes here stays under 64 characters with any number.
        EXPECT_LT(wsprintfA(line, text, -2147483647L), 64) << text;
        // find and rfind agree only when there is at most one '%': both are npos with none, and
        // the same index with exactly one.
        EXPECT_EQ(std::string(text).find('%'), std::string(text).rfind('%')) << text;
    }
    // Guards against two different faults sharing one message.
    EXPECT_NE(std::string(ChordProblemText(CHORD_UNKNOWN_NAME)),
              ChordProblemText(CHORD_TWO_KEYS));
    // Same width check for the outcome texts, from CHORD_DONE to CHORD_COMMAND_UNANSWERED, which
    // also relies on consecutive values.
    for (int outcome = CHORD_DONE; outcome <= CHORD_COMMAND_UNANSWERED; ++outcome) {
        const char* text = ChordOutcomeText(static_cast<ChordOutcome>(outcome));
        char line[256];
        EXPECT_LT(wsprintfA(line, text, -2147483647L), 64) << text;
    }
}

// --- formatting -----------------------------------------------------------

std::wstring Format(const KeyChord& chord) {
    // Seeded with "junk" so a refusal is shown to clear the buffer to an empty string, not just
    // leave it alone.
    WCHAR text[CHORD_TEXT_CAPACITY];
    lstrcpyW(text, L"junk");
    if (!FormatChord(chord, text)) {
        EXPECT_STREQ(text, L"");
        // A marker no real chord text can equal, so a refusal shows up plainly in the compare.
        return L"<refused>";
    }
    return text;
}

// The canonical form puts modifiers in the order Ctrl, Alt, Shift, Win, then the key, each name
// spelled as in namedKeys, with no blanks.
TEST(FormatChord, WritesTheCanonicalText) {
    const struct {
        const WCHAR* typed;
        const WCHAR* canonical;
    } cases[] = {
        {L"ctrl+shift+t", L"Ctrl+Shift+T"},
        {L" w + ctrl ", L"Ctrl+W"},
        {L"win+alt+shift+ctrl+pagedown", L"Ctrl+Alt+Shift+Win+PageDown"},
        {L"ALT+LEFT", L"Alt+Left"},
        {L"f5", L"F5"},
        {L"shift+f24", L"Shift+F24"},
        {L"browserback", L"BrowserBack"},
        {L"7", L"7"},
        {L"Ctrl+Alt+Shift+Win+Backspace", L"Ctrl+Alt+Shift+Win+Backspace"},
    };
    for (const auto& c : cases) {
        Parsed p = Parse(c.typed);
        ASSERT_EQ(p.problem, CHORD_OK) << c.typed;
        EXPECT_EQ(Format(p.chord), c.canonical) << c.typed;
    }
}

// Every key with every set of modifiers: what can be written reads back as
// itself, and what cannot is a key no name stands for.
TEST(FormatChord, RoundTripsEveryKeyWithEveryModifierSet) {
    int written = 0;
    // vk runs over 1 to 255, and modifiers over all 16 sets of the four modifier bits (0 to 15).
    for (UINT vk = 1; vk < 256; ++vk) {
        for (UINT modifiers = 0; modifiers < 16; ++modifiers) {
            KeyChord chord = {modifiers, static_cast<WORD>(vk), 0};
            WCHAR text[CHORD_TEXT_CAPACITY];
            if (!FormatChord(chord, text)) continue;
            ++written;
            // Every written text must leave room for the terminator in CHORD_TEXT_CAPACITY.
            ASSERT_LT(wcslen(text), static_cast<size_t>(CHORD_TEXT_CAPACITY));
            Parsed p = Parse(text);
            ASSERT_EQ(p.problem, CHORD_OK) << text;
            EXPECT_EQ(p.chord.modifiers, modifiers) << text;
            EXPECT_EQ(static_cast<UINT>(p.chord.virtualKey), vk) << text;
            EXPECT_EQ(p.chord.appCommand, 0) << text;
        }
    }
    // A to Z, 0 to 9, F1 to F24 and the 15 named keys, 16 times each.
    EXPECT_EQ(written, (26 + 10 + 24 + 15) * 16);
    // Also covers the app-command rows, which the loop above never reaches because it keeps
    // appCommand at 0. Each table spelling is exactly what FormatChord writes.
    for (const auto& k : namedKeys) {
        KeyChord chord = {0, k.virtualKey, k.appCommand};
        EXPECT_EQ(Format(chord), k.name);
    }
}

TEST(FormatChord, RefusesWhatNoTextStandsFor) {
    const struct {
        KeyChord chord;
        const char* why;
    } cases[] = {
        {{CHORD_CTRL, VK_CONTROL, 0}, "a modifier as the key"},
        {{0, VK_LWIN, 0}, "Win as the key"},
        {{CHORD_CTRL, VK_OEM_1, 0}, "a key without a name"},
        {{0, VK_NUMPAD0, 0}, "the number pad"},
        {{CHORD_SHIFT, 0, APPCOMMAND_BROWSER_BACKWARD}, "an app key with a modifier"},
        {{0, 'W', APPCOMMAND_BROWSER_BACKWARD}, "a key and an app key"},
        {{CHORD_CTRL, 0, 0}, "neither"},
        {{0x10, 'W', 0}, "an unknown modifier bit"},
        {{0, 0, APPCOMMAND_LAUNCH_MAIL}, "an app command without a name"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format(c.chord), L"<refused>") << c.why;
}

// --- the foreground -------------------------------------------------------

TEST(DecideForeground, TypesOnlyIntoAnOrdinaryTargetInFront) {
    // Decision order shown by the rows: a target that is not ordinary is refused first; a target
    // already in front is typed into; the first try sets the foreground directly when our process
    // is in front, the lock is 0, or idle time has reached the lock; otherwise the lock is lifted
    // first. A refused direct try moves on to the unlock, and after the unlock comes giving up.
    const DWORD lock = 200000;  // the system's default time-out
    const struct {
        BOOL ordinary, inFront, ours;
        DWORD idleMs, lockMs;
        ForegroundStage stage;
        ForegroundStep step;
        const char* why;
    } cases[] = {
        {TRUE, TRUE, FALSE, 0, lock, FOREGROUND_NOT_TRIED, FOREGROUND_TYPE, "already in front"},
        {FALSE, TRUE, TRUE, 0, lock, FOREGROUND_NOT_TRIED, FOREGROUND_NOT_ORDINARY,
         "the desktop in front is still no target"},
        {FALSE, FALSE, TRUE, 0, 0, FOREGROUND_NOT_TRIED, FOREGROUND_NOT_ORDINARY, "not ordinary"},
        {TRUE, FALSE, TRUE, 0, lock, FOREGROUND_NOT_TRIED, FOREGROUND_SET,
         "our process is in front: the system lets us"},
        {TRUE, FALSE, FALSE, 0, 0, FOREGROUND_NOT_TRIED, FOREGROUND_SET,
         "the lock is switched off"},
        {TRUE, FALSE, FALSE, lock, lock, FOREGROUND_NOT_TRIED, FOREGROUND_SET,
         "the lock has run out"},
        {TRUE, FALSE, FALSE, lock - 1, lock, FOREGROUND_NOT_TRIED, FOREGROUND_UNLOCK_AND_SET,
         "another program in front: lift the lock first"},
        {TRUE, FALSE, TRUE, 0, lock, FOREGROUND_SET_TRIED, FOREGROUND_UNLOCK_AND_SET,
         "refused although allowed: try with the lock lifted"},
        {TRUE, FALSE, FALSE, 0, lock, FOREGROUND_UNLOCK_TRIED, FOREGROUND_GIVE_UP,
         "still not in front: the chord would land elsewhere"},
        {TRUE, FALSE, TRUE, 0, 0, FOREGROUND_UNLOCK_TRIED, FOREGROUND_GIVE_UP,
         "never a third try"},
        {TRUE, TRUE, FALSE, 0, lock, FOREGROUND_SET_TRIED, FOREGROUND_TYPE, "came to the front"},
        {TRUE, TRUE, FALSE, 0, lock, FOREGROUND_UNLOCK_TRIED, FOREGROUND_TYPE,
         "came to the front after the Alt press"},
    };
    for (const auto& c : cases) {
        // Aggregate order, so it must match the declaration order of the ForegroundFacts fields.
        ForegroundFacts facts = {c.ordinary, c.inFront, c.ours, c.idleMs, c.lockMs, c.stage};
        EXPECT_EQ(DecideForeground(facts), c.step) << c.why;
    }
}

// --- the key events -------------------------------------------------------

struct Event {
    // Plain copy of a ChordKeyEvent, so expected plans can be written as braced rows and compared
    // as vectors.
    WORD vk;
    bool up;
    bool extended;
};
// Names for the `up` flag so the event tables read as down or up: DN is false, UP is true.
const bool DN = false, UP = true;

// Renders each event as hex key, 'v' for down or '^' for up, and 'e' when extended. Ctrl down is
// "11v ". Comparing these strings gives a readable failure message.
std::string Show(const std::vector<Event>& events) {
    std::string s;
    for (const Event& e : events) {
        char part[32];
        wsprintfA(part, "%02X%s%s ", e.vk, e.up ? "^" : "v", e.extended ? "e" : "");
        s += part;
    }
    return s;
}

// PlanChordKeys fills a fixed array of CHORD_PLAN_CAPACITY and returns how many events it wrote.
// Only that many are copied out.
std::vector<Event> Plan(const KeyChord& chord, UINT held) {
    ChordKeyEvent events[CHORD_PLAN_CAPACITY];
    INT count = PlanChordKeys(chord, held, events);
    std::vector<Event> plan;
    for (INT i = 0; i < count; ++i)
        plan.push_back({events[i].virtualKey, events[i].up != 0, events[i].extended != 0});
    return plan;
}

// Same conversion for the foreground unlock plan and its own capacity.
std::vector<Event> UnlockPlan(UINT held) {
    ChordKeyEvent events[UNLOCK_PLAN_CAPACITY];
    INT count = PlanForegroundUnlock(held, events);
    std::vector<Event> plan;
    for (INT i = 0; i < count; ++i)
        plan.push_back({events[i].virtualKey, events[i].up != 0, events[i].extended != 0});
    return plan;
}

const KeyChord ctrlW = {CHORD_CTRL, 'W', 0};
const KeyChord altLeft = {CHORD_ALT, VK_LEFT, 0};
const KeyChord ctrlShiftT = {CHORD_CTRL | CHORD_SHIFT, 'T', 0};

TEST(PlanChordKeys, ReleasesHeldKeysAroundTheChordAndMasksAltAndWin) {
    // The mask key's press and release go in before a held Alt or Win is let go, and again after
    // it is pressed anew. The key between them keeps that release from opening a menu. A held Ctrl
    // or Shift needs no mask.
    const WORD M = MASK_KEY;
    const struct {
        KeyChord chord;
        UINT held;
        std::vector<Event> plan;
        const char* why;
    } cases[] = {
        {ctrlW, 0, {{VK_CONTROL, DN, 0}, {'W', DN, 0}, {'W', UP, 0}, {VK_CONTROL, UP, 0}},
         "nothing held"},
        {ctrlW, HELD_LMENU,
         {{M, DN, 0}, {M, UP, 0}, {VK_LMENU, UP, 0},
          {VK_CONTROL, DN, 0}, {'W', DN, 0}, {'W', UP, 0}, {VK_CONTROL, UP, 0},
          {VK_LMENU, DN, 0}, {M, DN, 0}, {M, UP, 0}},
         "the gesture's Alt held: no Alt+Ctrl+W, no menu, Alt down again"},
        {ctrlW, HELD_LCONTROL,
         {{VK_LCONTROL, UP, 0}, {VK_CONTROL, DN, 0}, {'W', DN, 0}, {'W', UP, 0},
          {VK_CONTROL, UP, 0}, {VK_LCONTROL, DN, 0}},
         "Ctrl held: released and pressed anew, no mask needed"},
        {altLeft, HELD_LWIN,
         {{M, DN, 0}, {M, UP, 0}, {VK_LWIN, UP, 1},
          {VK_MENU, DN, 0}, {VK_LEFT, DN, 1}, {VK_LEFT, UP, 1}, {VK_MENU, UP, 0},
          {VK_LWIN, DN, 1}, {M, DN, 0}, {M, UP, 0}},
         "Win held, an extended key"},
        {ctrlShiftT, HELD_RCONTROL | HELD_RMENU,
         {{M, DN, 0}, {M, UP, 0}, {VK_RCONTROL, UP, 1}, {VK_RMENU, UP, 1},
          {VK_CONTROL, DN, 0}, {VK_SHIFT, DN, 0}, {'T', DN, 0}, {'T', UP, 0},
          {VK_SHIFT, UP, 0}, {VK_CONTROL, UP, 0},
          {VK_RMENU, DN, 1}, {VK_RCONTROL, DN, 1}, {M, DN, 0}, {M, UP, 0}},
         "right-hand keys keep their side"},
        {{CHORD_WIN, 'D', 0}, HELD_LSHIFT,
         {{VK_LSHIFT, UP, 0}, {VK_LWIN, DN, 1}, {'D', DN, 0}, {'D', UP, 0}, {VK_LWIN, UP, 1},
          {VK_LSHIFT, DN, 0}},
         "the chord's own Win"},
        {{0, 0, APPCOMMAND_BROWSER_BACKWARD}, HELD_LMENU, {}, "an app key is never typed"},
    };
    for (const auto& c : cases) {
        std::vector<Event> plan = Plan(c.chord, c.held);
        EXPECT_EQ(Show(plan), Show(c.plan)) << c.why;
    }
}

// With Shift and nothing held the plan is four events: Shift down, key down, key up, Shift up.
// Only the key's two events are checked for the flag.
TEST(PlanChordKeys, ExtendedFlagOnTheNavigationKeysOnly) {
    const struct {
        WORD vk;
        bool extended;
    } cases[] = {
        {VK_LEFT, true},    {VK_RIGHT, true},  {VK_UP, true},     {VK_DOWN, true},
        {VK_HOME, true},    {VK_END, true},    {VK_PRIOR, true},  {VK_NEXT, true},
        {VK_INSERT, true},  {VK_DELETE, true}, {VK_BACK, false},  {VK_TAB, false},
        {VK_RETURN, false}, {VK_ESCAPE, false}, {VK_SPACE, false}, {'A', false},
        {'5', false},       {VK_F5, false},
    };
    for (const auto& c : cases) {
        std::vector<Event> plan = Plan({CHORD_SHIFT, c.vk, 0}, 0);
        ASSERT_EQ(plan.size(), 4u);
        EXPECT_EQ(plan[1].extended, c.extended) << c.vk;
        EXPECT_EQ(plan[2].extended, c.extended) << c.vk;
        EXPECT_FALSE(plan[0].extended);  // the left Shift
    }
}

// Plays key events on a model of the keyboard: which keys are down (generic
// modifiers taken as their left-hand key, as the system does), and whether
// Alt or Win was let go with nothing between press and release, which
// opens a menu.
struct KeyboardModel {
    // Indexed by virtual key after Side folds generic modifiers to their left-hand key.
    bool down[256] = {};
    // Set on each key already down when another key goes down. A release of Alt or Win while this
    // is still false counts as a menu.
    bool touched[256] = {};  // another key went down since this one did
    // How many releases would have opened a menu. Every test expects 0.
    int menus = 0;
    std::vector<std::vector<WORD>> downAtKey;  // the keys down at each chord key

    // Generic Ctrl, Alt and Shift count as their left-hand keys, so a generic press and a
    // left-hand release of the same key cancel out.
    static WORD Side(WORD vk) {
        switch (vk) {
        case VK_CONTROL: return VK_LCONTROL;
        case VK_MENU: return VK_LMENU;
        case VK_SHIFT: return VK_LSHIFT;
        }
        return vk;
    }
    static bool OpensMenu(WORD vk) {
        return vk == VK_LMENU || vk == VK_RMENU || vk == VK_LWIN || vk == VK_RWIN;
    }
    // Example: Alt down, mask down (Alt touched), mask up, Alt up gives no menu. Alt down then Alt
    // up alone counts one.
    void Press(WORD vk, bool up) {
        vk = Side(vk);
        if (!up) {
            for (int k = 0; k < 256; ++k) {
                if (down[k] && k != vk) touched[k] = true;
            }
            down[vk] = true;
            touched[vk] = false;
        } else {
            if (down[vk] && OpensMenu(vk) && !touched[vk]) ++menus;
            down[vk] = false;
        }
    }
    // Ascending key order, so two snapshots compare as plain vectors.
    std::vector<WORD> Down() const {
        std::vector<WORD> keys;
        for (int k = 0; k < 256; ++k) {
            if (down[k]) keys.push_back(static_cast<WORD>(k));
        }
        return keys;
    }
};

// For every set of held keys and a few chords: the chord's key goes down
// with exactly the chord's modifiers, every key ends as it began, no
// release opens a menu, not even the user's own release afterwards, and
// the plan fits its capacity.
TEST(PlanChordKeys, EveryHeldSetTypesExactlyTheChordAndRestoresTheKeys) {
    const KeyChord chords[] = {ctrlW, altLeft, ctrlShiftT, {CHORD_WIN, 'E', 0},
                            {CHORD_CTRL | CHORD_ALT | CHORD_SHIFT | CHORD_WIN, VK_DELETE, 0},
                            {0, VK_F5, 0}};
    for (const KeyChord& chord : chords) {
        std::vector<WORD> expected;
        // Expected keys are the left-hand ones, because the model folds the generic modifiers the
        // plan presses to the left side.
        if (chord.modifiers & CHORD_CTRL) expected.push_back(VK_LCONTROL);
        if (chord.modifiers & CHORD_SHIFT) expected.push_back(VK_LSHIFT);
        if (chord.modifiers & CHORD_ALT) expected.push_back(VK_LMENU);
        if (chord.modifiers & CHORD_WIN) expected.push_back(VK_LWIN);
        // Sorted to match the ascending order of Down().
        std::sort(expected.begin(), expected.end());
        // held runs over all 256 values of eight bits. Each bit below HELD_KEY_COUNT that is set
        // presses its key before the plan plays.
        for (UINT held = 0; held < 256; ++held) {
            SCOPED_TRACE(testing::Message() << "key " << chord.virtualKey << " held " << held);
            KeyboardModel keyboard;
            for (int i = 0; i < HELD_KEY_COUNT; ++i) {
                if (held & (1u << i)) keyboard.Press(HeldKeyVirtualKey(i), DN);
            }
            std::vector<WORD> before = keyboard.Down();
            ChordKeyEvent events[CHORD_PLAN_CAPACITY];
            INT count = PlanChordKeys(chord, held, events);
            ASSERT_LE(count, CHORD_PLAN_CAPACITY);
            int keyDowns = 0;
            for (INT i = 0; i < count; ++i) {
                // Read before the event is played, so `now` is exactly the keys down as the chord
                // key goes down, with no held key left over.
                if (events[i].virtualKey == chord.virtualKey && !events[i].up) {
                    ++keyDowns;
                    std::vector<WORD> now = keyboard.Down();
                    EXPECT_EQ(now, expected);
                }
                keyboard.Press(events[i].virtualKey, events[i].up != 0);
            }
            // The chord key goes down once, and every key ends as before the plan.
            EXPECT_EQ(keyDowns, 1);
            EXPECT_EQ(keyboard.Down(), before);
            // The user lets go of everything.
            for (WORD vk : before) keyboard.Press(vk, UP);
            EXPECT_EQ(keyboard.menus, 0);
        }
    }
}

TEST(PlanForegroundUnlock, PressesAltAndLeavesTheKeysAsTheyWere) {
    const WORD M = MASK_KEY;
    // With nothing held, the plan taps generic Alt with the mask in between, so the tap opens no
    // menu.
    EXPECT_EQ(Show(UnlockPlan(0)),
              Show({{VK_MENU, DN, 0}, {M, DN, 0}, {M, UP, 0}, {VK_MENU, UP, 0}}));
    // A held left Alt is released and pressed again as the Alt press, between two mask taps. The
    // held Ctrl is left untouched.
    EXPECT_EQ(Show(UnlockPlan(HELD_LMENU | HELD_LCONTROL)),
              Show({{M, DN, 0}, {M, UP, 0}, {VK_LMENU, UP, 0}, {VK_LMENU, DN, 0}, {M, DN, 0},
                    {M, UP, 0}}));
    EXPECT_EQ(Show(UnlockPlan(HELD_RMENU)),
              Show({{M, DN, 0}, {M, UP, 0}, {VK_RMENU, UP, 1}, {VK_RMENU, DN, 1}, {M, DN, 0},
                    {M, UP, 0}}));
    // For every held set: an Alt goes down somewhere in the plan, the keys end as they began, and
    // letting go of them afterwards opens no menu.
    for (UINT held = 0; held < 256; ++held) {
        KeyboardModel keyboard;
        for (int i = 0; i < HELD_KEY_COUNT; ++i) {
            if (held & (1u << i)) keyboard.Press(HeldKeyVirtualKey(i), DN);
        }
        std::vector<WORD> before = keyboard.Down();
        ChordKeyEvent events[UNLOCK_PLAN_CAPACITY];
        INT count = PlanForegroundUnlock(held, events);
        ASSERT_LE(count, UNLOCK_PLAN_CAPACITY);
        bool altPressed = false;
        for (INT i = 0; i < count; ++i) {
            WORD vk = KeyboardModel::Side(events[i].virtualKey);
            // Side turns generic VK_MENU into VK_LMENU, so either form counts as pressing Alt.
            if ((vk == VK_LMENU || vk == VK_RMENU) && !events[i].up) altPressed = true;
            keyboard.Press(events[i].virtualKey, events[i].up != 0);
        }
        EXPECT_TRUE(altPressed) << held;
        EXPECT_EQ(keyboard.Down(), before) << held;
        for (WORD vk : before) keyboard.Press(vk, UP);
        EXPECT_EQ(keyboard.menus, 0) << held;
    }
}

// --- real windows ---------------------------------------------------------

struct WindowMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // Read with GetKeyState inside the window procedure, which is how ChordMessages tells Ctrl+W
    // apart from Alt+Ctrl+W.
    bool altDown;  // as the window's thread saw Alt at that message
};
// Written by ChordTargetProc and read by the tests. SetUp, TearDown and the tests clear it so each
// check sees only its own messages.
std::vector<WindowMessage> received;

LRESULT CALLBACK ChordTargetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        received.push_back({hwnd, message, wParam, lParam, GetKeyState(VK_MENU) < 0});
        break;
    case WM_APPCOMMAND:
        received.push_back({hwnd, message, wParam, lParam, false});
        // Returns without DefWindowProcW, so the command is not passed on to a parent.
        return TRUE;
    case WM_SYSCOMMAND:
        // Logged and swallowed: the menu loop of SC_KEYMENU would hold the
        // test.
        received.push_back({hwnd, message, wParam, lParam, false});
        return 0;
    }
    // Every other message gets default handling.
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND CreateChordTarget(const WCHAR* title, BOOL visible, int x) {
    const WCHAR className[] = L"PwChordTarget";
    WNDCLASSW wc = {};
    // The class is registered on the first call only. Later calls find it through GetClassInfoW.
    if (!GetClassInfoW(GetModuleHandleW(NULL), className, &wc)) {
        wc.lpfnWndProc = ChordTargetProc;
        wc.hInstance = GetModuleHandleW(NULL);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = className;
        RegisterClassW(&wc);
    }
    // x places the window: at 100 and 500 with width 300, two targets span 100 to 400 and 500 to
    // 800 and do not overlap.
    return CreateWindowExW(0, className, title, WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0),
                           x, 100, 300, 200, NULL, NULL, GetModuleHandleW(NULL), NULL);
}

// Injects one key event with a virtual key only: no scan code and no extended flag.
void Inject(WORD vk, bool up) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

// The high bit of GetAsyncKeyState means the key is down now, not just pressed since the last
// call.
bool AsyncHeld(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

// Pumps this thread's messages until `done` holds or `ms` have passed.
template <typename Done>
bool PumpUntil(Done done, DWORD ms = 2000) {
    // Unsigned subtraction keeps the elapsed time right across a GetTickCount wrap.
    DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > ms) return false;
        PumpMessages(10);
    }
    return true;
}

// Presses Alt by injection and makes sure it stays down.  Wine sets its
// key state to the X server's a moment after a window of the process
// comes to the front, silently letting go of an injected Alt; pressed
// again after that, it stays.
bool HoldAlt() {
    // Up to three presses, each followed by a 200 ms pump before the state is read.
    for (int attempt = 0; attempt < 3; ++attempt) {
        Inject(VK_MENU, false);
        PumpMessages(200);
        if (AsyncHeld(VK_MENU)) return true;
    }
    return false;
}

// Needs both foreground and keyboard focus, since injected keys go to the focus window.
bool InFront(HWND window) {
    SetForegroundWindow(window);
    return PumpUntil([&] { return GetForegroundWindow() == window && GetFocus() == window; });
}

// The key messages of `window` other than Alt's and the mask key's, as
// "down W" / "sysdown W" / "up W" and whether Alt was down then.
std::vector<std::string> ChordMessages(HWND window) {
    std::vector<std::string> lines;
    for (const WindowMessage& m : received) {
        if (m.window != window) continue;
        if (m.message == WM_SYSCOMMAND) {
            // Only the command part is kept; the low four bits of a system command's wParam are
            // cleared.
            lines.push_back("syscommand " + std::to_string(m.wParam & 0xFFF0));
            continue;
        }
        if (m.message == WM_APPCOMMAND) continue;
        // The held Alt and the plan's mask taps are left out, so only the chord's own keys are
        // compared.
        if (m.wParam == VK_MENU || m.wParam == MASK_KEY) continue;
        const char* kind = m.message == WM_KEYDOWN     ? "down "
                           : m.message == WM_KEYUP     ? "up "
                           : m.message == WM_SYSKEYDOWN ? "sysdown "
                                                         : "sysup ";
        lines.push_back(kind + std::to_string(m.wParam) + (m.altDown ? " with alt" : ""));
    }
    return lines;
}

// Ctrl+W as plain WM_KEYDOWN and WM_KEYUP with Alt up: Ctrl down, W down, W up, Ctrl up.
const std::vector<std::string> ctrlWMessages = {
    "down " + std::to_string(VK_CONTROL), "down " + std::to_string('W'),
    "up " + std::to_string('W'), "up " + std::to_string(VK_CONTROL)};

class ChordWindows : public testing::Test {
  protected:
    void SetUp() override { received.clear(); }
    // Windows are destroyed after the pump, and DestroyWindow on a parent takes its child buttons
    // with it.
    void TearDown() override {
        // A failed test must not leave a modifier down for the next.
        for (int i = 0; i < HELD_KEY_COUNT; ++i) {
            if (AsyncHeld(HeldKeyVirtualKey(i))) Inject(HeldKeyVirtualKey(i), UP);
        }
        PumpMessages(50);
        for (HWND window : windows) DestroyWindow(window);
        received.clear();
    }
    // Each window is recorded for TearDown to destroy.
    HWND Window(const WCHAR* title, BOOL visible = TRUE, int x = 100) {
        HWND window = CreateChordTarget(title, visible, x);
        windows.push_back(window);
        return window;
    }
    std::vector<HWND> windows;
};

// The user still holds the gesture's Alt when the action runs: the window
// gets Ctrl+W as WM_KEYDOWN/WM_KEYUP (with Alt it would be WM_SYSKEYDOWN,
// Alt+Ctrl+W), Alt is down again afterwards, and letting go of it opens
// no menu.
TEST_F(ChordWindows, FrontWindowGetsExactlyTheChordWhileAltIsHeld) {
    HWND window = Window(L"chord target");
    ASSERT_TRUE(InFront(window));
    ASSERT_TRUE(HoldAlt());
    received.clear();

    EXPECT_EQ(CarryOutChord(ctrlW, window), CHORD_DONE);
    // Waits for four messages, then pumps 100 ms more so any extra or late message would show in
    // the compare.
    PumpUntil([&] { return ChordMessages(window).size() >= ctrlWMessages.size(); });
    PumpMessages(100);
    EXPECT_EQ(ChordMessages(window), ctrlWMessages);
    EXPECT_TRUE(AsyncHeld(VK_MENU)) << "Alt is down again, as the user's hand is";

    // Cleared so the check below sees only what the user's own Alt release causes.
    received.clear();
    Inject(VK_MENU, UP);
    ASSERT_TRUE(PumpUntil([] { return !AsyncHeld(VK_MENU); }));
    PumpMessages(150);
    EXPECT_EQ(ChordMessages(window), std::vector<std::string>()) << "no menu on the release";
}

// Another window is in front: the target (given as its child control, as
// a gesture over a button would) comes to the front and alone gets the
// chord.
TEST_F(ChordWindows, TargetComesToTheFrontFirst) {
    HWND target = Window(L"chord target", TRUE, 100);
    HWND child = CreateWindowExW(0, L"BUTTON", L"child", WS_CHILD | WS_VISIBLE, 10, 10, 80, 30,
                                 target, NULL, GetModuleHandleW(NULL), NULL);
    HWND other = Window(L"other window", TRUE, 500);
    ASSERT_TRUE(InFront(other));
    received.clear();

    // Given the child; the foreground must then be its top-level window, and only that window gets
    // the chord.
    EXPECT_EQ(CarryOutChord(ctrlW, child), CHORD_DONE);
    EXPECT_EQ(GetForegroundWindow(), target);
    PumpUntil([&] { return ChordMessages(target).size() >= ctrlWMessages.size(); });
    PumpMessages(100);
    EXPECT_EQ(ChordMessages(target), ctrlWMessages);
    EXPECT_EQ(ChordMessages(other), std::vector<std::string>());
}

// A hidden window is no target: nothing is typed, into it or into the
// window in front.
TEST_F(ChordWindows, NothingIsTypedForATargetThatIsNotOrdinary) {
    HWND front = Window(L"front window");
    HWND hidden = Window(L"hidden target", FALSE);
    ASSERT_TRUE(InFront(front));
    received.clear();

    // A hidden target and a NULL window give different outcomes, and neither types anything or
    // moves the foreground.
    EXPECT_EQ(CarryOutChord(ctrlW, hidden), CHORD_NOT_ORDINARY);
    EXPECT_EQ(CarryOutChord(ctrlW, NULL), CHORD_NO_WINDOW);
    PumpMessages(200);
    EXPECT_EQ(GetForegroundWindow(), front);
    EXPECT_EQ(ChordMessages(front), std::vector<std::string>());
    EXPECT_EQ(ChordMessages(hidden), std::vector<std::string>());
}

// An app key goes to the target's top-level window as its command, from
// the keyboard, without bringing it forward and without any key.
TEST_F(ChordWindows, AppKeyArrivesAsAppCommand) {
    HWND front = Window(L"front window", TRUE, 500);
    HWND target = Window(L"app key target", TRUE, 100);
    HWND child = CreateWindowExW(0, L"BUTTON", L"child", WS_CHILD | WS_VISIBLE, 10, 10, 80, 30,
                                 target, NULL, GetModuleHandleW(NULL), NULL);
    ASSERT_TRUE(InFront(front));
    received.clear();

    KeyChord back;
    // NULL is passed for the position, which the parse accepts when only the chord is needed.
    ASSERT_EQ(ParseChord(L"BrowserBack", &back, NULL), CHORD_OK);
    EXPECT_EQ(CarryOutChord(back, child), CHORD_DONE);
    PumpMessages(100);
    // Exactly one message: the command, with no key message before or after it.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].window, target);
    EXPECT_EQ(received[0].message, static_cast<UINT>(WM_APPCOMMAND));
    // wParam carries the top-level target, not the child that was passed in.
    EXPECT_EQ(received[0].wParam, reinterpret_cast<WPARAM>(target));
    EXPECT_EQ(GET_APPCOMMAND_LPARAM(received[0].lParam), APPCOMMAND_BROWSER_BACKWARD);
    EXPECT_EQ(GET_DEVICE_LPARAM(received[0].lParam), FAPPCOMMAND_KEY);
    // A key-state of 0 reports no mouse button or modifier key down with the command.
    EXPECT_EQ(GET_KEYSTATE_LPARAM(received[0].lParam), 0);
    EXPECT_EQ(GetForegroundWindow(), front);
}

}  // namespace
