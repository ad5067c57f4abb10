// Key chords bound to gestures: the value "按键:Ctrl+W" of a binding types
// Ctrl+W into the target window, "按键:BrowserBack" hands it the app command.
// Here are the decisions alone: reading and writing a chord's text, whether
// the target may be brought to the front, and the key events that type a
// chord while the user still holds the gesture key.  Free of system calls.
#pragma once

#include <windows.h>

// What a binding value starts with when it is a key chord.
extern const WCHAR chordValuePrefix[];  // "按键:"

// The chord's text in a binding value: what follows the prefix, or NULL
// when the value is no key chord.  The prefix must stand at the very start
// exactly as written (ASCII colon); the profile reader has already removed
// the blanks around the value.
const WCHAR* ChordTextOfValue(const WCHAR* value);

enum ChordModifier {
    CHORD_CTRL = 0x1,
    CHORD_ALT = 0x2,
    CHORD_SHIFT = 0x4,
    CHORD_WIN = 0x8,
};

// One parsed chord: modifiers and a key to type, or an app command to hand
// over (then without modifiers).
struct KeyChord {
    UINT modifiers;   // CHORD_* bits
    WORD virtualKey;  // the key typed, 0 for an app command
    WORD appCommand;  // APPCOMMAND_*, 0 for a typed key
};

enum ChordProblem {
    CHORD_OK,
    CHORD_EMPTY,                 // nothing but blanks
    CHORD_MISSING_NAME,          // "Ctrl+", "+W", "Ctrl++W"
    CHORD_UNKNOWN_NAME,          // no key of ours, or a blank inside a name
    CHORD_DOUBLED_MODIFIER,      // "Ctrl+Ctrl+W"
    CHORD_TWO_KEYS,              // "A+B", "Ctrl+Left+Right"
    CHORD_NO_KEY,                // "Ctrl+Shift": modifiers alone
    CHORD_APP_KEY_WITH_MODIFIER, // "Ctrl+BrowserBack"
};

// Reads a chord: names joined by "+", any number of modifiers (Ctrl, Alt,
// Shift, Win) in any order and exactly one key or app key; the letters A
// to Z of a name in any case, blanks allowed around a name but not inside
// one.  On a problem `chord` is cleared and `problemAt` (may be NULL)
// receives the offset in `text` of the part at fault.
ChordProblem ParseChord(const WCHAR* text, KeyChord* chord, INT* problemAt);

// The debug print of a problem: a literal with one %d for its offset.
const char* ChordProblemText(ChordProblem problem);

// "Ctrl+Alt+Shift+Win+Key" as far as the chord has them, the modifiers in
// that order and every name spelt as ParseChord lists it; an app key alone.
// FALSE, with an empty text, for a chord that ParseChord would not give
// back (a key or command without a name, a modifier key as the key, an app
// command with modifiers, bits outside CHORD_*).
enum { CHORD_TEXT_CAPACITY = 64 };  // the longest, "Ctrl+Alt+Shift+Win+Backspace", is 28
BOOL FormatChord(const KeyChord& chord, WCHAR (&text)[CHORD_TEXT_CAPACITY]);

// Bringing the target to the front before a chord is typed.  The system
// lets a process set the foreground window only in some cases (its own
// window is in front, no window is, or the user has been idle for the
// foreground lock's time-out); otherwise a key press of Alt lifts the lock
// for whoever asks next, as the system does for the user's own Alt.
enum ForegroundStage {
    FOREGROUND_NOT_TRIED,
    FOREGROUND_SET_TRIED,     // SetForegroundWindow was called
    FOREGROUND_UNLOCK_TRIED,  // the Alt press, then SetForegroundWindow
};

struct ForegroundFacts {
    BOOL targetOrdinary;   // a window a user works in (IsOrdinaryWindow)
    BOOL targetInFront;    // it is the foreground window now
    BOOL foregroundOurs;   // our process has the foreground window, or none has
    DWORD idleMs;          // since the last input of the user
    DWORD lockTimeoutMs;   // SPI_GETFOREGROUNDLOCKTIMEOUT
    ForegroundStage stage;
};

enum ForegroundStep {
    FOREGROUND_TYPE,              // the target is in front: type the chord
    FOREGROUND_SET,               // call SetForegroundWindow, then ask again
    FOREGROUND_UNLOCK_AND_SET,    // inject the Alt press first, then the same
    FOREGROUND_NOT_ORDINARY,      // never type into the desktop, taskbar, ...
    FOREGROUND_GIVE_UP,           // it did not come to the front: type nothing
};

ForegroundStep DecideForeground(const ForegroundFacts& facts);

// Which modifier keys are held, each side apart: the keys to let go before
// a chord and press again after it.
enum HeldKey {
    HELD_LCONTROL = 0x01,
    HELD_RCONTROL = 0x02,
    HELD_LMENU = 0x04,
    HELD_RMENU = 0x08,
    HELD_LSHIFT = 0x10,
    HELD_RSHIFT = 0x20,
    HELD_LWIN = 0x40,
    HELD_RWIN = 0x80,
};
enum { HELD_KEY_COUNT = 8 };

// The virtual key of HeldKey bit number `index` (0 to 7).
WORD HeldKeyVirtualKey(INT index);

// One key event for SendInput.
struct ChordKeyEvent {
    WORD virtualKey;
    BYTE up;        // KEYEVENTF_KEYUP
    BYTE extended;  // KEYEVENTF_EXTENDEDKEY
};

// Mask, release every held key, mask, chord, press the held keys again,
// mask: at most 2 + 8 + 10 + 8 + 2.
enum { CHORD_PLAN_CAPACITY = 32 };

// The key events that type `chord` exactly while the keys in `held`
// (HELD_* bits) are down: each held key is let go first and pressed again
// afterwards, so the target sees the chord alone and the system's key state
// ends as the user's hand is.  A held Alt or Win is let go and left pressed
// with an unassigned key between, so that neither release opens a menu.
// The chord's modifiers go down in the order Ctrl, Alt, Shift, Win and up
// in reverse.  Returns the number of events; 0 for an app command.
INT PlanChordKeys(const KeyChord& chord, UINT held, ChordKeyEvent (&events)[CHORD_PLAN_CAPACITY]);

// The Alt press that lifts the foreground lock, leaving every key as it
// was: Alt down, the unassigned key, Alt up; when Alt is held already, the
// held Alt is let go and pressed again instead.
enum { UNLOCK_PLAN_CAPACITY = 8 };
INT PlanForegroundUnlock(UINT held, ChordKeyEvent (&events)[UNLOCK_PLAN_CAPACITY]);
