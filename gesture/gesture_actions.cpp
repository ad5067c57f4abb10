#include "gesture/gesture_actions.h"

#include <string.h>

#include "config/exclusion.h"
#include "config/settings.h"
#include "gesture/binding_logic.h"
#include "gesture/chord_action.h"
#include "gesture/chord_logic.h"
#include "gesture/gesture_logic.h"
#include "platform/debug_print.h"
#include "platform/process_name.h"
#include "platform/resource_text.h"
#include "platform/text_compare.h"
#include "platform/thread_start.h"
#include "platform/window_ops.h"
#include "res/resource.h"
#include "res/version.h"

// Names are read at most this long (254 characters and the NUL).
enum { NAME_CAPACITY = 255 };

BOOL IsOrdinaryWindowInfo(LONG style, const WCHAR* title, const WCHAR* className) {
    if (!(style & WS_VISIBLE)) return FALSE;
    if (EqualsIgnoringAsciiCase(title, L"Program Manager")) return FALSE;
    static const WCHAR* const shellClasses[] = {L"tooltips_class32", L"Shell_TrayWnd", L"WorkerW"};
    for (const WCHAR* shellClass : shellClasses) {
        if (EqualsIgnoringAsciiCase(className, shellClass)) return FALSE;
    }
    return TRUE;
}

static void ReadClassName(HWND window, WCHAR (&name)[NAME_CAPACITY]) {
    name[0] = L'\0';
    GetClassNameW(window, name, NAME_CAPACITY);
}

BOOL IsOrdinaryWindow(HWND window) {
    // Where no shell window covers the desktop (Wine's virtual desktop, a
    // session without Explorer), the point finds the desktop window itself,
    // and closing that ends the session.
    if (window == NULL || window == GetDesktopWindow()) return FALSE;
    WCHAR title[NAME_CAPACITY] = L"", className[NAME_CAPACITY];
    GetWindowTextW(window, title, NAME_CAPACITY);
    ReadClassName(window, className);
    return IsOrdinaryWindowInfo(GetWindowLongW(window, GWL_STYLE), title, className);
}

BOOL CALLBACK CloseClassProc(HWND window, LPARAM className) {
    if (GetParent(window) != NULL || !IsWindowVisible(window)) return TRUE;
    WCHAR name[NAME_CAPACITY];
    ReadClassName(window, name);
    // Case-sensitive on purpose: only windows of exactly this class.
    if (lstrcmpW(name, reinterpret_cast<const WCHAR*>(className)) == 0)
        PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return TRUE;
}

// One run of LaunchRaiseThread: the process it waits for and whether a
// window of it has been raised.
struct LaunchWait {
    DWORD processId;
    BOOL found;
};

BOOL CALLBACK RaiseProcessProc(HWND window, LPARAM launch) {
    LaunchWait* wait = reinterpret_cast<LaunchWait*>(launch);
    if (GetParent(window) != NULL || !IsWindowVisible(window)) return TRUE;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == wait->processId) {
        // Without SWP_NOACTIVATE: the new window also becomes active.
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        wait->found = TRUE;
    }
    return TRUE;
}

unsigned __stdcall LaunchRaiseThread(void* processId) {
    LaunchWait wait = {static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(processId)), FALSE};
    DWORD start = GetTickCount();
    for (;;) {
        Sleep(LAUNCH_POLL_MS);
        EnumWindows(RaiseProcessProc, reinterpret_cast<LPARAM>(&wait));
        if (GetTickCount() - start > LAUNCH_WAIT_MS || wait.found) break;
    }
    return 0;
}

DWORD LaunchCommandLine(const WCHAR* commandLine) {
    INT length = lstrlenW(commandLine);
    if (length == 0 || length >= COMMAND_LINE_CAPACITY) return 0;
    // CreateProcessW may write into the command line.
    WCHAR buffer[COMMAND_LINE_CAPACITY];
    lstrcpyW(buffer, commandLine);
    STARTUPINFOW startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (!CreateProcessW(NULL, buffer, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process))
        return 0;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return process.dwProcessId;
}

// The launch runs the value of the binding as it was found, from whichever
// section answered.
static void Launch(const ActionCall& call) {
    const WCHAR* commandLine = call.value;
    if (commandLine[0] == L'\0') {
        DebugPrintGesture(call.text, call.target, "no binding", 0);
        return;
    }
    DWORD processId = LaunchCommandLine(commandLine);
    if (processId == 0) {
        DebugPrintGestureIn(call.text, call.target, call.section, "command line started nothing",
                            0);
        return;
    }
    DebugPrintGestureIn(call.text, call.target, call.section, "launched process %d",
                        static_cast<LONG>(processId));
    StartWorkerThread(LaunchRaiseThread, reinterpret_cast<void*>(static_cast<ULONG_PTR>(processId)));
}

static void PostSystemCommand(HWND window, WPARAM command, LPARAM lParam) {
    PostMessageW(window, WM_SYSCOMMAND, command, lParam);
}

static void KeepOnTop(const ActionCall& call) { SetZOrderOnly(call.target, HWND_TOPMOST); }
static void StopKeepingOnTop(const ActionCall& call) { SetZOrderOnly(call.target, HWND_NOTOPMOST); }
static void Minimize(const ActionCall& call) { PostSystemCommand(call.target, SC_MINIMIZE, 0); }
static void Maximize(const ActionCall& call) { PostSystemCommand(call.target, SC_MAXIMIZE, 0); }
static void Restore(const ActionCall& call) { PostSystemCommand(call.target, SC_RESTORE, 0); }
static void Close(const ActionCall& call) { PostSystemCommand(call.target, SC_CLOSE, 0); }

static void CloseClass(const ActionCall& call) {
    WCHAR className[NAME_CAPACITY];
    ReadClassName(call.target, className);
    EnumWindows(CloseClassProc, reinterpret_cast<LPARAM>(className));
}

static void StartScreenSaver(const ActionCall&) {
    PostSystemCommand(HWND_BROADCAST, SC_SCREENSAVE, 0);
}

static void TurnMonitorOff(const ActionCall&) {
    PostSystemCommand(HWND_BROADCAST, SC_MONITORPOWER, 2);
}

static void Quit(const ActionCall&) {
    HWND running = FindWindowW(L"" PW_CAPTION_TEXT, L"" PW_CAPTION_TEXT);
    if (running != NULL) PostMessageW(running, WM_CLOSE, 0, 0);
}

static void Exclude(const ActionCall& call) { AddExclusionTo(call.iniPath, call.target); }

// The names are the string resources IDS_ACTION_NAME + the number, in both
// languages of the resources.
const GestureAction gestureActions[] = {
    {ACTION_LAUNCH, IDS_ACTION_NAME + 0, FALSE, Launch},
    {1, IDS_ACTION_NAME + 1, TRUE, KeepOnTop},
    {2, IDS_ACTION_NAME + 2, TRUE, StopKeepingOnTop},
    {3, IDS_ACTION_NAME + 3, TRUE, Minimize},
    {4, IDS_ACTION_NAME + 4, TRUE, Maximize},
    {5, IDS_ACTION_NAME + 5, TRUE, Restore},
    {6, IDS_ACTION_NAME + 6, TRUE, Close},
    {7, IDS_ACTION_NAME + 7, TRUE, CloseClass},  // every visible top-level window of the class
    {8, IDS_ACTION_NAME + 8, FALSE, StartScreenSaver},
    {9, IDS_ACTION_NAME + 9, FALSE, TurnMonitorOff},
    {10, IDS_ACTION_NAME + 10, FALSE, Quit},     // ends this program
    {11, IDS_ACTION_NAME + 11, FALSE, Exclude},  // adds the target's program to the exclusion list
};

const INT gestureActionCount = ARRAYSIZE(gestureActions);

const GestureAction* FindGestureAction(INT number) {
    for (const GestureAction& action : gestureActions) {
        if (action.number == number) return &action;
    }
    return NULL;
}

// Never a value of the file: the profile reader returns it only for a key
// that is not there, which tells an absent key from one with an empty value.
static const WCHAR absentSentinel[] = L"\x1F";

static void ReadEntry(const WCHAR* section, const WCHAR* arrows, const WCHAR* iniPath,
                      WCHAR (&value)[COMMAND_LINE_CAPACITY + 1], SectionEntry* entry) {
    GetPrivateProfileStringW(section, arrows, absentSentinel, value, COMMAND_LINE_CAPACITY + 1,
                             iniPath);
    entry->present = lstrcmpW(value, absentSentinel) != 0;
    entry->value = value;
}

void LookUpBinding(const WCHAR* arrows, const WCHAR* exeName, const WCHAR* iniPath,
                   FoundBinding* found) {
    WCHAR programValue[COMMAND_LINE_CAPACITY + 1], globalValue[COMMAND_LINE_CAPACITY + 1];
    SectionEntry program = {FALSE, L""};
    // The program's section as the file spells it: the profile reader
    // would fold more letters than the names of programs are compared with.
    WCHAR names[SECTION_NAMES_CAPACITY];
    names[0] = L'\0';
    if (exeName[0] != L'\0') {
        DWORD length = GetPrivateProfileSectionNamesW(names, SECTION_NAMES_CAPACITY, iniPath);
        names[length < SECTION_NAMES_CAPACITY ? length : 0] = L'\0';
    }
    const WCHAR* programSection = FindProgramSection(names, exeName);
    if (programSection != NULL) ReadEntry(programSection, arrows, iniPath, programValue, &program);
    SectionEntry global;
    ReadEntry(gestureSection, arrows, iniPath, globalValue, &global);
    const WCHAR* value;
    found->source = ChooseBinding(program, global, &value);
    found->section[0] = L'\0';
    found->value[0] = L'\0';
    if (found->source == BINDING_FROM_PROGRAM || found->source == BINDING_OFF_IN_PROGRAM)
        lstrcpynW(found->section, programSection, PROGRAM_SECTION_CAPACITY);
    else if (found->source == BINDING_FROM_GLOBAL)
        lstrcpyW(found->section, gestureSection);
    if (value != NULL) lstrcpyW(found->value, value);
}

static void ReadExeName(HWND window, WCHAR (&exeName)[MAX_PATH]) {
    exeName[0] = L'\0';
    if (window != NULL && !GetWindowExeName(window, exeName)) exeName[0] = L'\0';
}

// The key chord's own outcome, with the section that bound it.
static void PerformChord(const WCHAR* text, const WCHAR* chordText, HWND target,
                         const WCHAR* section) {
    KeyChord chord;
    INT problemAt = 0;
    ChordProblem problem = ParseChord(chordText, &chord, &problemAt);
    if (problem != CHORD_OK) {
        // The character at fault, counted from 1 as a reader counts.
        DebugPrintGestureIn(text, target, section, ChordProblemText(problem), problemAt + 1);
        return;
    }
    DebugPrintGestureIn(text, target, section, ChordOutcomeText(CarryOutChord(chord, target)), 0);
}

void PerformGestureAction(const WCHAR* text, HWND target, const WCHAR* iniPath) {
    if (target != NULL) target = TopLevelWindow(target);
    WCHAR exeName[MAX_PATH];
    ReadExeName(target, exeName);
    FoundBinding found;
    LookUpBinding(text, exeName, iniPath, &found);
    if (found.source == BINDING_NONE) {
        DebugPrintGesture(text, target, "no binding", 0);
        return;
    }
    if (found.source == BINDING_OFF_IN_PROGRAM) {
        DebugPrintGestureIn(text, target, found.section, "off", 0);
        return;
    }
    INT number;
    BindingKind kind = KindOfBinding(found.value, &number);
    if (kind == BINDING_KEY_CHORD) {
        PerformChord(text, ChordTextOfValue(found.value), target, found.section);
        return;
    }
    if (kind == BINDING_NOT_ACTION) {
        DebugPrintGestureIn(text, target, found.section, "value %d is no action", number);
        return;
    }
    const GestureAction* action = FindGestureAction(number);
    if (action->needsOrdinaryTarget && !IsOrdinaryWindow(target)) {
        DebugPrintGestureIn(text, target, found.section, "action %d needs an ordinary window",
                            number);
        return;
    }
    // The launch tells what it started itself.
    if (number != ACTION_LAUNCH)
        DebugPrintGestureIn(text, target, found.section, "ran action %d", number);
    ActionCall call = {text, target, iniPath, found.value, found.section};
    action->handler(call);
}

void NameBinding(const WCHAR* arrows, const WCHAR* exeName, const WCHAR* iniPath,
                 WCHAR (&name)[BINDING_NAME_CAPACITY]) {
    name[0] = L'\0';
    FoundBinding found;
    LookUpBinding(arrows, exeName, iniPath, &found);
    if (found.source != BINDING_FROM_PROGRAM && found.source != BINDING_FROM_GLOBAL) return;
    INT number;
    switch (KindOfBinding(found.value, &number)) {
    case BINDING_KEY_CHORD: {
        // As the chord reads once parsed; a chord that does not parse
        // names nothing, since it would type nothing.
        KeyChord chord;
        WCHAR chordText[CHORD_TEXT_CAPACITY];
        if (ParseChord(ChordTextOfValue(found.value), &chord, NULL) == CHORD_OK &&
            FormatChord(chord, chordText))
            lstrcpynW(name, chordText, BINDING_NAME_CAPACITY);
        return;
    }
    case BINDING_ACTION: LoadResourceText(FindGestureAction(number)->nameId, name); return;
    case BINDING_LAUNCH: {
        WCHAR program[MAX_PATH];
        ProgramOfCommandLine(found.value, program);
        lstrcpynW(name, program, BINDING_NAME_CAPACITY);
        return;
    }
    case BINDING_NOT_ACTION: return;
    }
}

// What an action thread is handed: the gesture's end as the hook saw it.
struct ActionOrder {
    WCHAR text[GESTURE_TEXT_CAPACITY];
    HWND pressTarget;    // the window under the press
    POINT releasePoint;  // where the button came up
    BYTE atEnd;          // gestureAtEnd at the release
};

// The orders handed to action threads, each in a slot of its own.  A slot
// is taken by the hook with one interlocked exchange and filled, and given
// back by its thread once that has its copy, which is all it reads.
enum { ACTION_SLOTS = 16 };
struct ActionSlot {
    volatile LONG taken;
    ActionOrder order;
};
static ActionSlot actionSlots[ACTION_SLOTS];

void StartGestureAction(const WCHAR* text, HWND pressTarget, POINT releasePoint) {
    for (ActionSlot& slot : actionSlots) {
        if (InterlockedExchange(&slot.taken, 1) != 0) continue;
        lstrcpynW(slot.order.text, text, GESTURE_TEXT_CAPACITY);
        slot.order.pressTarget = pressTarget;
        slot.order.releasePoint = releasePoint;
        slot.order.atEnd = settings.gestureAtEnd;
        if (!HandThreadStart(GestureActionThread, &slot)) InterlockedExchange(&slot.taken, 0);
        return;
    }
}

// The window the action hits: where the gesture ended when the user asked
// for that (and nothing at all over an excluded program), else where it
// began.  The release point is the hook's own, so the window is the one
// under it, not one under a cursor that may since have moved on.
static BOOL ChooseTarget(const ActionOrder& order, HWND* target) {
    if (!order.atEnd) {
        *target = order.pressTarget;
        return TRUE;
    }
    *target = WindowFromPoint(order.releasePoint);
    return IsPointAllowed(order.releasePoint.x, order.releasePoint.y);
}

unsigned __stdcall GestureActionThread(void* slotArgument) {
    ActionSlot* slot = static_cast<ActionSlot*>(slotArgument);
    ActionOrder order = slot->order;
    InterlockedExchange(&slot->taken, 0);

    HWND target = NULL;
    WCHAR iniPath[MAX_PATH];
    if (!ChooseTarget(order, &target))
        DebugPrintGesture(order.text, target, "excluded program", 0);
    else if (IniPath(iniPath))
        PerformGestureAction(order.text, target, iniPath);
    return 0;
}
