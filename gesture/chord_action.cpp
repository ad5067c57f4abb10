#include "gesture/chord_action.h"

#include "gesture/gesture_actions.h"
#include "platform/window_ops.h"

enum { FOREGROUND_POLL_MS = 10 };

// The modifier keys down now, as the system's key state has them.
static UINT HeldModifierKeys() {
    UINT held = 0;
    for (INT i = 0; i < HELD_KEY_COUNT; ++i) {
        if (GetAsyncKeyState(HeldKeyVirtualKey(i)) & 0x8000) held |= 1u << i;
    }
    return held;
}

// Hands the events to SendInput in one call, so that no key of the user's
// falls between them.  Scan codes go with the keys for the programs that
// read them.  TRUE when the system took every event.
static BOOL SendKeyEvents(const ChordKeyEvent* events, INT count) {
    INPUT inputs[CHORD_PLAN_CAPACITY];
    if (count <= 0 || count > CHORD_PLAN_CAPACITY) return count == 0;
    ZeroMemory(inputs, sizeof inputs);
    for (INT i = 0; i < count; ++i) {
        inputs[i].type = INPUT_KEYBOARD;
        inputs[i].ki.wVk = events[i].virtualKey;
        inputs[i].ki.wScan = static_cast<WORD>(MapVirtualKeyW(events[i].virtualKey, 0));
        inputs[i].ki.dwFlags = (events[i].up ? KEYEVENTF_KEYUP : 0) |
                               (events[i].extended ? KEYEVENTF_EXTENDEDKEY : 0);
    }
    return SendInput(static_cast<UINT>(count), inputs, sizeof(INPUT)) == static_cast<UINT>(count);
}

static void ReadForegroundFacts(HWND window, ForegroundFacts& facts) {
    HWND front = GetForegroundWindow();
    facts.targetInFront = front == window;
    DWORD frontProcess = 0;
    if (front != NULL) GetWindowThreadProcessId(front, &frontProcess);
    facts.foregroundOurs = front == NULL || frontProcess == GetCurrentProcessId();
    LASTINPUTINFO lastInput = {sizeof lastInput, 0};
    facts.idleMs = GetLastInputInfo(&lastInput) ? GetTickCount() - lastInput.dwTime : 0;
    // Unknown, the lock counts as never running out.
    if (!SystemParametersInfoW(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &facts.lockTimeoutMs, 0))
        facts.lockTimeoutMs = 0xFFFFFFFF;
}

// Asks for `window` in front until it is or FOREGROUND_WAIT_MS have passed:
// the system handles an injected key a moment after SendInput returns, so
// the first call after the Alt press may come before the lock is lifted.
static void BringToFront(HWND window) {
    DWORD start = GetTickCount();
    for (;;) {
        SetForegroundWindow(window);
        if (GetForegroundWindow() == window || GetTickCount() - start > FOREGROUND_WAIT_MS) return;
        Sleep(FOREGROUND_POLL_MS);
    }
}

static ChordOutcome TypeChord(const KeyChord& chord, HWND window) {
    ForegroundFacts facts;
    facts.targetOrdinary = IsOrdinaryWindow(window);
    facts.stage = FOREGROUND_NOT_TRIED;
    for (;;) {
        ReadForegroundFacts(window, facts);
        switch (DecideForeground(facts)) {
        case FOREGROUND_TYPE: {
            ChordKeyEvent events[CHORD_PLAN_CAPACITY];
            INT count = PlanChordKeys(chord, HeldModifierKeys(), events);
            return SendKeyEvents(events, count) ? CHORD_DONE : CHORD_INPUT_REFUSED;
        }
        case FOREGROUND_SET:
            BringToFront(window);
            facts.stage = FOREGROUND_SET_TRIED;
            break;
        case FOREGROUND_UNLOCK_AND_SET: {
            ChordKeyEvent events[UNLOCK_PLAN_CAPACITY];
            SendKeyEvents(events, PlanForegroundUnlock(HeldModifierKeys(), events));
            BringToFront(window);
            facts.stage = FOREGROUND_UNLOCK_TRIED;
            break;
        }
        case FOREGROUND_NOT_ORDINARY: return CHORD_NOT_ORDINARY;
        case FOREGROUND_GIVE_UP: return CHORD_NOT_IN_FRONT;
        }
    }
}

// Sent rather than posted so that a window that refuses it (one of a
// program running as administrator) shows as such; the time limit keeps a
// hung window from holding the thread.
static ChordOutcome SendAppCommand(WORD command, HWND window) {
    DWORD_PTR answer = 0;
    LPARAM lParam = MAKELPARAM(0, command | FAPPCOMMAND_KEY);
    if (!SendMessageTimeoutW(window, WM_APPCOMMAND, reinterpret_cast<WPARAM>(window), lParam,
                             SMTO_ABORTIFHUNG, APP_COMMAND_TIMEOUT_MS, &answer))
        return CHORD_COMMAND_UNANSWERED;
    return CHORD_DONE;
}

ChordOutcome CarryOutChord(const KeyChord& chord, HWND target) {
    if (target == NULL || !IsWindow(target)) return CHORD_NO_WINDOW;
    HWND window = TopLevelWindow(target);
    // An app key needs no window in front: the window's default handling
    // hands it on to the shell.
    if (chord.appCommand != 0) return SendAppCommand(chord.appCommand, window);
    return TypeChord(chord, window);
}

const char* ChordOutcomeText(ChordOutcome outcome) {
    switch (outcome) {
    case CHORD_DONE: return "key chord carried out";
    case CHORD_NO_WINDOW: return "key chord has no window";
    case CHORD_NOT_ORDINARY: return "key chord needs an ordinary window";
    case CHORD_NOT_IN_FRONT: return "window not in front: key chord not typed";
    case CHORD_INPUT_REFUSED: return "the system refused the key chord";
    case CHORD_COMMAND_UNANSWERED: return "the window did not take the app key";
    }
    return "key chord not carried out";
}
