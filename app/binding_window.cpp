#include "app/binding_window.h"

#include <commdlg.h>

#include "app/binding_window_logic.h"
#include "app/caption.h"
#include "app/main_window.h"
#include "config/ini_file.h"
#include "config/settings.h"
#include "gesture/action_table.h"
#include "gesture/binding_logic.h"
#include "gesture/gesture_tracker.h"
#include "platform/process_name.h"
#include "platform/resource_text.h"
#include "platform/system_dll.h"
#include "platform/text_compare.h"
#include "res/resource.h"

HWND bindingWindow;

enum {
    TEXT_CAPACITY = 512,
    SECTION_CAPACITY = 32767,  // the most a profile section can hold
    NO_VALUE = 1,              // a default no value can equal: the key is missing
};

void LoadText(UINT id, WCHAR* text, int capacity) { LoadResourceText(id, text, capacity); }

// The string `id` formatted with `a` and `b` (each %s or %d as it says).
static void FormatText(UINT id, WCHAR (&text)[TEXT_CAPACITY], const void* a, const void* b) {
    WCHAR format[TEXT_CAPACITY];
    LoadText(id, format, TEXT_CAPACITY);
    wsprintfW(text, format, a, b);
}

static void SetStatus(HWND dialog, const WCHAR* text) {
    SetDlgItemTextW(dialog, IDC_BINDING_STATUS, text);
}

static void SetStatusText(HWND dialog, UINT id, const void* a = NULL, const void* b = NULL) {
    WCHAR text[TEXT_CAPACITY];
    FormatText(id, text, a, b);
    SetStatus(dialog, text);
}

// What a binding value does, as the window shows it: the action's or app
// key's name, the chord, the command line, or that it does nothing (an
// empty value turns a gesture off in a program's section).
static void DescribeValue(const WCHAR* value, WCHAR (&text)[TEXT_CAPACITY]) {
    const WCHAR* chord;
    INT choice = ChoiceOfValue(value, &chord);
    INT number = LeadingNumber(value);
    if (value[0] == L'\0')
        LoadText(IDS_BINDING_TURNED_OFF, text, TEXT_CAPACITY);
    else if (choice == CHOICE_KEY)
        FormatText(IDS_BINDING_KEY_VALUE, text, chord, NULL);
    else if (choice >= CHOICE_APP_KEY && choice < CHOICE_APP_KEY + appKeyChoiceCount)
        LoadText(appKeyChoices[choice - CHOICE_APP_KEY].nameId, text, TEXT_CAPACITY);
    else if (choice == ACTION_LAUNCH)
        FormatText(IDS_BINDING_COMMAND_LINES, text, value, NULL);
    else if (choice != CHOICE_NONE)
        LoadText(FindGestureAction(choice)->nameId, text, TEXT_CAPACITY);
    else
        FormatText(IDS_BINDING_UNKNOWN_ACTION, text,
                   reinterpret_cast<void*>(static_cast<INT_PTR>(number)), NULL);
}

// The value of `arrows` in `section`; FALSE when the key is missing.
static BOOL ReadBinding(const WCHAR* iniPath, const WCHAR* section, const WCHAR* arrows,
                        WCHAR (&value)[COMMAND_LINE_CAPACITY + 1]) {
    const WCHAR missing[] = {NO_VALUE, 0};
    GetPrivateProfileStringW(section, arrows, missing, value, ARRAYSIZE(value), iniPath);
    return lstrcmpW(value, missing) != 0;
}

// What `arrows` is bound to in the section of `program` (NULL or empty:
// every program's); FALSE when unbound there.
static BOOL DescribeBinding(const WCHAR* iniPath, const WCHAR* program, const WCHAR* arrows,
                            WCHAR (&text)[TEXT_CAPACITY]) {
    text[0] = L'\0';
    WCHAR section[SECTION_NAME_CAPACITY], value[COMMAND_LINE_CAPACITY + 1];
    FormatBindingSection(program, section);
    if (!ReadBinding(iniPath, section, arrows, value)) return FALSE;
    DescribeValue(value, text);
    return TRUE;
}

// One row per binding: "arrows<Tab>program<Tab>what it does", its item data
// 1 for a program's binding, 0 for every program's.
static void AddBindingRows(HWND list, const WCHAR* iniPath, const WCHAR* section,
                           const WCHAR* program, WCHAR* buffer) {
    WCHAR everyProgram[TEXT_CAPACITY];
    LoadText(IDS_BINDING_SCOPE_ALL, everyProgram, TEXT_CAPACITY);
    DWORD length = GetPrivateProfileSectionW(section, buffer, SECTION_CAPACITY, iniPath);
    for (DWORD at = 0; at < length && buffer[at] != L'\0'; at += lstrlenW(buffer + at) + 1) {
        WCHAR arrows[GESTURE_TEXT_CAPACITY], description[TEXT_CAPACITY];
        WCHAR row[GESTURE_TEXT_CAPACITY + MAX_PATH + TEXT_CAPACITY + 2];
        const WCHAR* value;
        if (!SplitBindingLine(buffer + at, arrows, &value)) continue;
        if (!DescribeBinding(iniPath, program, arrows, description)) continue;
        wsprintfW(row, L"%s\t%s\t%s", arrows, program != NULL ? program : everyProgram,
                  description);
        LRESULT index = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
        SendMessageW(list, LB_SETITEMDATA, index, program != NULL);
    }
}

// Every program's bindings first, then each program's section in the
// order of the file.
static void FillBindingList(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_BINDING_LIST);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    WCHAR iniPath[MAX_PATH];
    if (!IniPath(iniPath)) return;
    WCHAR* names =
        static_cast<WCHAR*>(HeapAlloc(GetProcessHeap(), 0, 2 * SECTION_CAPACITY * sizeof(WCHAR)));
    if (names == NULL) return;
    WCHAR* buffer = names + SECTION_CAPACITY;
    AddBindingRows(list, iniPath, gestureSection, NULL, buffer);
    DWORD length = GetPrivateProfileSectionNamesW(names, SECTION_CAPACITY, iniPath);
    for (DWORD at = 0; at < length && names[at] != L'\0'; at += lstrlenW(names + at) + 1) {
        const WCHAR* program;
        if (ProgramOfSection(names + at, &program) && program != NULL)
            AddBindingRows(list, iniPath, names + at, program, buffer);
    }
    HeapFree(GetProcessHeap(), 0, names);
}

// The `column`-th tab-separated part of `row`, cut out in place.
static WCHAR* RowColumn(WCHAR* row, INT column) {
    for (; column > 0 && *row != L'\0'; ++row) {
        if (*row == L'\t') --column;
    }
    WCHAR* end = row;
    while (*end != L'\0' && *end != L'\t') ++end;
    *end = L'\0';
    return row;
}

// The arrows and the program (empty for every program's) of the list's
// row `index`; FALSE when there is no such row.
static BOOL RowBinding(HWND list, LRESULT index, WCHAR (&arrows)[GESTURE_TEXT_CAPACITY],
                       WCHAR (&program)[MAX_PATH]) {
    WCHAR row[GESTURE_TEXT_CAPACITY + MAX_PATH + TEXT_CAPACITY + 2];
    if (index == LB_ERR || index < 0 ||
        SendMessageW(list, LB_GETTEXTLEN, index, 0) >= static_cast<LRESULT>(ARRAYSIZE(row)))
        return FALSE;
    SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(row));
    WCHAR copy[ARRAYSIZE(row)];
    lstrcpyW(copy, row);
    const WCHAR* rowArrows = RowColumn(row, 0);
    if (!IsArrowText(rowArrows)) return FALSE;
    lstrcpyW(arrows, rowArrows);
    program[0] = L'\0';
    if (SendMessageW(list, LB_GETITEMDATA, index, 0) == 1)
        lstrcpynW(program, RowColumn(copy, 1), MAX_PATH);
    return TRUE;
}

static BOOL SelectedBinding(HWND dialog, WCHAR (&arrows)[GESTURE_TEXT_CAPACITY],
                            WCHAR (&program)[MAX_PATH]) {
    HWND list = GetDlgItem(dialog, IDC_BINDING_LIST);
    return RowBinding(list, SendMessageW(list, LB_GETCURSEL, 0, 0), arrows, program);
}

static void SelectRowOf(HWND dialog, const WCHAR* arrows, const WCHAR* program) {
    HWND list = GetDlgItem(dialog, IDC_BINDING_LIST);
    LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    for (LRESULT i = 0; i < count; ++i) {
        WCHAR rowArrows[GESTURE_TEXT_CAPACITY], rowProgram[MAX_PATH];
        if (RowBinding(list, i, rowArrows, rowProgram) && lstrcmpW(rowArrows, arrows) == 0 &&
            EqualsIgnoringAsciiCase(rowProgram, program))
            SendMessageW(list, LB_SETCURSEL, i, 0);
    }
}

static INT SelectedChoice(HWND dialog) {
    HWND combo = GetDlgItem(dialog, IDC_BINDING_ACTION);
    LRESULT index = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? CHOICE_NONE
                           : static_cast<INT>(SendMessageW(combo, CB_GETITEMDATA, index, 0));
}

static BindingScope SelectedScope(HWND dialog) {
    LRESULT index = SendDlgItemMessageW(dialog, IDC_BINDING_SCOPE, CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? SCOPE_EVERY_PROGRAM : static_cast<BindingScope>(index);
}

// Each field serves its own choice, and Save waits for an action: a
// recorded gesture is never bound to whatever the list happened to show.
static void UpdateControls(HWND dialog) {
    INT choice = SelectedChoice(dialog);
    BOOL launch = choice == ACTION_LAUNCH;
    EnableWindow(GetDlgItem(dialog, IDC_BINDING_COMMAND), launch);
    EnableWindow(GetDlgItem(dialog, IDC_BINDING_BROWSE), launch);
    EnableWindow(GetDlgItem(dialog, IDC_BINDING_PROGRAM),
                 SelectedScope(dialog) == SCOPE_NAMED_PROGRAM);
    EnableWindow(GetDlgItem(dialog, IDOK), choice != CHOICE_NONE);
}

static void SelectChoice(HWND dialog, INT choice) {
    HWND combo = GetDlgItem(dialog, IDC_BINDING_ACTION);
    LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    for (LRESULT i = 0; i < count; ++i) {
        if (SendMessageW(combo, CB_GETITEMDATA, i, 0) == choice)
            SendMessageW(combo, CB_SETCURSEL, i, 0);
    }
    UpdateControls(dialog);
}

static void SelectScope(HWND dialog, BindingScope scope) {
    SendDlgItemMessageW(dialog, IDC_BINDING_SCOPE, CB_SETCURSEL, scope, 0);
    UpdateControls(dialog);
}

// Says what `arrows` is bound to for `program` (its own binding first, then
// every program's); FALSE when unbound.
static BOOL ShowBindingStatus(HWND dialog, const WCHAR* arrows, const WCHAR* program) {
    WCHAR iniPath[MAX_PATH], description[TEXT_CAPACITY];
    if (!IniPath(iniPath)) return FALSE;
    if (program[0] != L'\0' && DescribeBinding(iniPath, program, arrows, description)) {
        SetStatusText(dialog, IDS_BINDING_BOUND_IN, program, description);
        return TRUE;
    }
    if (DescribeBinding(iniPath, NULL, arrows, description)) {
        SetStatusText(dialog, IDS_BINDING_BOUND, description);
        return TRUE;
    }
    SetStatusText(dialog, IDS_BINDING_UNBOUND);
    return FALSE;
}

// Shows a row of the list below it: its arrows, its action and its program.
static void ShowRow(HWND dialog, const WCHAR* arrows, const WCHAR* program) {
    SetDlgItemTextW(dialog, IDC_BINDING_ARROWS, arrows);
    ShowBindingStatus(dialog, arrows, program);
    WCHAR iniPath[MAX_PATH], section[SECTION_NAME_CAPACITY], value[COMMAND_LINE_CAPACITY + 1];
    FormatBindingSection(program, section);
    if (!IniPath(iniPath) || !ReadBinding(iniPath, section, arrows, value)) return;
    const WCHAR* chord;
    INT choice = ChoiceOfValue(value, &chord);
    if (choice == ACTION_LAUNCH) SetDlgItemTextW(dialog, IDC_BINDING_COMMAND, value);
    if (choice == CHOICE_KEY) SetDlgItemTextW(dialog, IDC_BINDING_KEY, chord);
    SetDlgItemTextW(dialog, IDC_BINDING_PROGRAM, program);
    SelectScope(dialog, program[0] != L'\0' ? SCOPE_NAMED_PROGRAM : SCOPE_EVERY_PROGRAM);
    SelectChoice(dialog, choice);
}

static void SubclassKeyField(HWND field);

static void AddChoice(HWND combo, UINT nameId, INT choice) {
    WCHAR name[TEXT_CAPACITY];
    LoadText(nameId, name, TEXT_CAPACITY);
    LRESULT index = SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    SendMessageW(combo, CB_SETITEMDATA, index, choice);
}

// The program under the last recorded gesture, as a section names it; empty
// before a recording or when its program could not be named.  Main thread.
static WCHAR recordedProgram[MAX_PATH];

// The scope list's second row names the program under the recorded gesture.
static void ShowRecordedProgram(HWND dialog) {
    HWND scopes = GetDlgItem(dialog, IDC_BINDING_SCOPE);
    LRESULT selected = SendMessageW(scopes, CB_GETCURSEL, 0, 0);
    WCHAR none[TEXT_CAPACITY], text[TEXT_CAPACITY];
    LoadText(IDS_BINDING_NOT_RECORDED, none, TEXT_CAPACITY);
    FormatText(IDS_BINDING_SCOPE_RECORDED, text, recordedProgram[0] ? recordedProgram : none,
               NULL);
    SendMessageW(scopes, CB_DELETESTRING, SCOPE_RECORDED_PROGRAM, 0);
    SendMessageW(scopes, CB_INSERTSTRING, SCOPE_RECORDED_PROGRAM, reinterpret_cast<LPARAM>(text));
    SendMessageW(scopes, CB_SETCURSEL, selected, 0);
}

static void FillScopeList(HWND dialog) {
    HWND scopes = GetDlgItem(dialog, IDC_BINDING_SCOPE);
    const UINT names[] = {IDS_BINDING_SCOPE_ALL, IDS_BINDING_SCOPE_RECORDED,
                          IDS_BINDING_SCOPE_NAMED};
    for (UINT id : names) {
        WCHAR name[TEXT_CAPACITY];
        LoadText(id, name, TEXT_CAPACITY);
        SendMessageW(scopes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    SendMessageW(scopes, CB_SETCURSEL, SCOPE_EVERY_PROGRAM, 0);
    ShowRecordedProgram(dialog);
}

static void OnInitBindings(HWND dialog) {
    HWND combo = GetDlgItem(dialog, IDC_BINDING_ACTION);
    // The window actions by number, the command line, a chord, the app keys.
    for (INT i = 0; i < gestureActionCount; ++i) {
        if (gestureActions[i].number != ACTION_LAUNCH)
            AddChoice(combo, gestureActions[i].nameId, gestureActions[i].number);
    }
    AddChoice(combo, FindGestureAction(ACTION_LAUNCH)->nameId, ACTION_LAUNCH);
    AddChoice(combo, IDS_BINDING_KEY_CHOICE, CHOICE_KEY);
    for (INT i = 0; i < appKeyChoiceCount; ++i)
        AddChoice(combo, appKeyChoices[i].nameId, CHOICE_APP_KEY + i);
    recordedProgram[0] = L'\0';
    FillScopeList(dialog);
    SubclassKeyField(GetDlgItem(dialog, IDC_BINDING_KEY));
    SelectChoice(dialog, CHOICE_NONE);
    FillBindingList(dialog);
}

// Ends a running recording and says so; FALSE when none was running.
static BOOL EndRecording(HWND dialog) {
    if (!IsRecordingGesture(dialog)) return FALSE;
    StopGestureRecording(dialog);
    SetStatusText(dialog, IDS_BINDING_RECORD_STOPPED);
    return TRUE;
}

// A second press of the button ends the recording it started.
static void OnRecord(HWND dialog) {
    if (EndRecording(dialog)) return;
    StartGestureRecording(dialog);
    SetStatusText(dialog, settings.mouseGesture ? IDS_BINDING_RECORDING : IDS_BINDING_GESTURES_OFF);
}

// The new arrows wait for the user's choice of action: the list is
// cleared, so Enter cannot bind them to what it showed before.  The
// program under the gesture is named here, not in the hook, which only
// handed over its window.
static void OnGestureRecorded(HWND dialog, WPARAM arrowCount) {
    WCHAR arrows[GESTURE_TEXT_CAPACITY];
    CopyRecordedGesture(arrows);
    if (arrowCount == 0 || arrows[0] == L'\0') {
        SetStatusText(dialog, IDS_BINDING_NO_ARROWS);
        return;
    }
    if (!GetWindowExeName(RecordedGestureTarget(), recordedProgram)) recordedProgram[0] = L'\0';
    ShowRecordedProgram(dialog);
    SetDlgItemTextW(dialog, IDC_BINDING_ARROWS, arrows);
    SelectRowOf(dialog, arrows, recordedProgram);
    ShowBindingStatus(dialog, arrows, recordedProgram);
    SelectChoice(dialog, CHOICE_NONE);
}

static void OnListSelect(HWND dialog) {
    WCHAR arrows[GESTURE_TEXT_CAPACITY], program[MAX_PATH];
    if (SelectedBinding(dialog, arrows, program)) ShowRow(dialog, arrows, program);
}

static UINT ProblemText(ChoiceProblem problem) {
    switch (problem) {
    case CHOICE_NO_ACTION: return IDS_BINDING_NEED_ACTION;
    case CHOICE_NO_ARROWS: return IDS_BINDING_NEED_ARROWS;
    case CHOICE_NO_COMMAND: return IDS_BINDING_NEED_COMMAND;
    case CHOICE_COMMAND_TOO_LONG: return IDS_BINDING_COMMAND_TOO_LONG;
    case CHOICE_COMMAND_NUMBER: return IDS_BINDING_COMMAND_NUMBER;
    case CHOICE_NO_CHORD: return IDS_BINDING_NEED_CHORD;
    case CHOICE_NO_RECORDED_PROGRAM: return IDS_BINDING_NEED_RECORDED_PROGRAM;
    case CHOICE_BAD_PROGRAM_NAME: return IDS_BINDING_BAD_PROGRAM_NAME;
    default: return IDS_BINDING_NEED_ARROWS;
    }
}

// The settings take the change at once, on this (the main) thread; a
// gesture reads its binding from the file when it is made.
static void AfterFileChange(HWND dialog) {
    if (mainWindow != NULL) ApplySettings(mainWindow);
    FillBindingList(dialog);
}

static BOOL ConfirmReplace(HWND dialog, const WCHAR* iniPath, const WCHAR* section,
                           const WCHAR* arrows) {
    WCHAR value[COMMAND_LINE_CAPACITY + 1], description[TEXT_CAPACITY], question[TEXT_CAPACITY];
    if (!ReadBinding(iniPath, section, arrows, value)) return TRUE;
    DescribeValue(value, description);
    FormatText(IDS_BINDING_REPLACE, question, arrows, description);
    return MessageBoxW(dialog, question, caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

static void OnSave(HWND dialog) {
    WCHAR arrows[GESTURE_TEXT_CAPACITY] = L"", line[BINDING_LINE_CAPACITY];
    // One unit more than a command line may hold, so a longer one shows.
    WCHAR commandLine[COMMAND_LINE_CAPACITY + 1] = L"";
    WCHAR chord[CHORD_TEXT_CAPACITY] = L"", typed[MAX_PATH + 1] = L"";
    WCHAR iniPath[MAX_PATH], section[SECTION_NAME_CAPACITY];
    GetDlgItemTextW(dialog, IDC_BINDING_ARROWS, arrows, ARRAYSIZE(arrows));
    if (GetWindowTextLengthW(GetDlgItem(dialog, IDC_BINDING_COMMAND)) >= COMMAND_LINE_CAPACITY) {
        SetStatusText(dialog, IDS_BINDING_COMMAND_TOO_LONG);
        return;
    }
    GetDlgItemTextW(dialog, IDC_BINDING_COMMAND, commandLine, ARRAYSIZE(commandLine));
    GetDlgItemTextW(dialog, IDC_BINDING_KEY, chord, ARRAYSIZE(chord));
    if (GetWindowTextLengthW(GetDlgItem(dialog, IDC_BINDING_PROGRAM)) < MAX_PATH)
        GetDlgItemTextW(dialog, IDC_BINDING_PROGRAM, typed, ARRAYSIZE(typed));
    BindingChoice choice = {arrows, SelectedChoice(dialog), commandLine, chord,
                            SelectedScope(dialog), recordedProgram, typed};
    ChoiceProblem problem = FormatBindingChoice(choice, section, line);
    if (problem != CHOICE_OK) {
        SetStatusText(dialog, ProblemText(problem));
        return;
    }
    if (!IniPath(iniPath)) {
        SetStatusText(dialog, IDS_BINDING_WRITE_FAILED);
        return;
    }
    if (!ConfirmReplace(dialog, iniPath, section, arrows)) return;
    IniEdit edit = {section, arrows, line};
    if (EditIniFile(iniPath, edit) == INI_FAILED) {
        SetStatusText(dialog, IDS_BINDING_WRITE_FAILED);
        return;
    }
    AfterFileChange(dialog);
    const WCHAR* program;
    if (!ProgramOfSection(section, &program) || program == NULL) program = L"";
    SelectRowOf(dialog, arrows, program);
    WCHAR description[TEXT_CAPACITY], saved[TEXT_CAPACITY];
    if (!DescribeBinding(iniPath, program, arrows, description)) description[0] = L'\0';
    if (program[0] != L'\0')
        wsprintfW(saved, L"%s  %s  (%s)", arrows, description, program);
    else
        wsprintfW(saved, L"%s  %s", arrows, description);
    SetStatusText(dialog, IDS_BINDING_SAVED, saved);
}

// Removes the chosen row's line from its own section.
static void OnDelete(HWND dialog) {
    WCHAR arrows[GESTURE_TEXT_CAPACITY], program[MAX_PATH], iniPath[MAX_PATH];
    WCHAR section[SECTION_NAME_CAPACITY];
    if (!SelectedBinding(dialog, arrows, program)) {
        SetStatusText(dialog, IDS_BINDING_NO_SELECTION);
        return;
    }
    FormatBindingSection(program, section);
    IniEdit edit = {section, arrows, NULL};
    if (!IniPath(iniPath) || EditIniFile(iniPath, edit) == INI_FAILED) {
        SetStatusText(dialog, IDS_BINDING_WRITE_FAILED);
        return;
    }
    AfterFileChange(dialog);
    SetStatusText(dialog, IDS_BINDING_DELETED, arrows);
}

typedef BOOL(WINAPI* OpenFileNameProc)(OPENFILENAMEW*);

// The file chooser lives in comdlg32, loaded from the system folder the
// first time it is needed: a resident program does not map it for a window
// seldom opened.
static SystemDll comdlg32Dll = {L"comdlg32.dll", FALSE, NULL, NULL, SYSTEM_DLL_UNTRIED};

static void OnBrowse(HWND dialog) {
    static FARPROC volatile slot;
    OpenFileNameProc chooseFile =
        ProcAs<OpenFileNameProc>(SystemDllProc(comdlg32Dll, slot, "GetOpenFileNameW"));
    if (chooseFile == NULL) return;
    WCHAR filter[TEXT_CAPACITY];
    LoadText(IDS_BINDING_BROWSE_FILTER, filter, TEXT_CAPACITY);
    for (WCHAR* c = filter; *c != L'\0'; ++c) {
        if (*c == L'|') *c = L'\0';  // the chooser's list of NUL-separated pairs
    }
    WCHAR path[MAX_PATH] = L"";
    OPENFILENAMEW choice = {};
    choice.lStructSize = sizeof choice;
    choice.hwndOwner = dialog;
    choice.lpstrFilter = filter;
    choice.lpstrFile = path;
    choice.nMaxFile = MAX_PATH;
    choice.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!chooseFile(&choice)) return;
    // A path with blanks is quoted, or the launch would cut it there.
    WCHAR commandLine[MAX_PATH + 2];
    BOOL blanks = FALSE;
    for (const WCHAR* c = path; *c != L'\0'; ++c) blanks = blanks || *c == L' ';
    wsprintfW(commandLine, blanks ? L"\"%s\"" : L"%s", path);
    SetDlgItemTextW(dialog, IDC_BINDING_COMMAND, commandLine);
    SelectChoice(dialog, ACTION_LAUNCH);
}

// --- the key field -------------------------------------------------------------

// The modifiers held now, as the key message being handled saw them.
static UINT HeldChordModifiers() {
    UINT modifiers = 0;
    if (GetKeyState(VK_CONTROL) < 0) modifiers |= CHORD_CTRL;
    if (GetKeyState(VK_MENU) < 0) modifiers |= CHORD_ALT;
    if (GetKeyState(VK_SHIFT) < 0) modifiers |= CHORD_SHIFT;
    if (GetKeyState(VK_LWIN) < 0 || GetKeyState(VK_RWIN) < 0) modifiers |= CHORD_WIN;
    return modifiers;
}

static WNDPROC editProc;  // the edit class's own procedure; main thread

// A key press in the field becomes the chord's text, and the action list
// moves to "Key…": pressing the keys is the choice.
static void OnKeyFieldPress(HWND field, WORD virtualKey) {
    UINT modifiers = HeldChordModifiers();
    if (virtualKey == VK_BACK && modifiers == 0) {
        SetWindowTextW(field, L"");
        return;
    }
    WCHAR chord[CHORD_TEXT_CAPACITY];
    if (!ChordOfKeyPress(virtualKey, modifiers, chord)) return;  // a modifier alone, so far
    SetWindowTextW(field, chord);
    SelectChoice(GetParent(field), CHOICE_KEY);
}

// The field takes every key press itself, Alt and F10 too, so none of them
// opens a menu, presses a button by its letter or closes the window; it
// holds no text but the chord's.
static LRESULT CALLBACK KeyFieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: OnKeyFieldPress(field, static_cast<WORD>(wParam)); return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_CONTEXTMENU: return 0;
    }
    return CallWindowProcW(editProc, field, message, wParam, lParam);
}

static void SubclassKeyField(HWND field) {
    WNDPROC previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(KeyFieldProc)));
    if (previous != KeyFieldProc) editProc = previous;
}

// A key message that the key field takes before the dialog's keyboard
// handling sees it: untranslated, so Alt+letter makes no WM_SYSCHAR that
// would press a button.
static BOOL IsKeyFieldMessage(HWND dialog, const MSG* message) {
    if (message->message < WM_KEYFIRST || message->message > WM_KEYLAST) return FALSE;
    if (message->hwnd != GetDlgItem(dialog, IDC_BINDING_KEY)) return FALSE;
    BOOL down = message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN;
    return !down || !KeyLeavesKeyField(static_cast<WORD>(message->wParam), HeldChordModifiers());
}

// --- the list's rows -----------------------------------------------------------

// The arrows are drawn, not written: the dialog's font draws them thin and
// small (in Chinese above all), and a Western system's fonts may have no
// diagonal arrows at all.  Each is a thick shaft and a filled head in the
// text colour, one square cell per arrow.

static HFONT DialogFont(HWND dialog) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    return font != NULL ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// A row is 1.6 times as tall as a line of the dialog's text, for the arrows.
static void OnMeasureRow(HWND dialog, MEASUREITEMSTRUCT* measure) {
    HDC dc = GetDC(dialog);
    TEXTMETRICW metrics = {};
    HGDIOBJ old = SelectObject(dc, DialogFont(dialog));
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    measure->itemHeight = metrics.tmHeight * 8 / 5 + 4;
}

// Each direction's unit vector, in thousandths, screen y down; by
// DIRECTION_* code.
static const POINT directionVectors[] = {
    {0, 0},       {0, -1000},  {1000, 0},    {0, 1000},    {-1000, 0},
    {707, -707},  {707, 707},  {-707, 707},  {-707, -707},
};

static INT ArrowDirection(WCHAR arrow) {
    for (INT code = DIRECTION_UP; code <= DIRECTION_UP_LEFT; ++code) {
        if (DirectionArrows[code][0] == arrow) return code;
    }
    return DIRECTION_NONE;
}

static POINT Along(POINT from, POINT vector, INT length) {
    POINT to = {from.x + MulDiv(vector.x, length, 1000), from.y + MulDiv(vector.y, length, 1000)};
    return to;
}

// One arrow in the square of side `size` at `left`, `top`.
static void DrawArrow(HDC dc, INT left, INT top, INT size, INT direction) {
    POINT vector = directionVectors[direction];
    POINT across = {-vector.y, vector.x};
    POINT centre = {left + size / 2, top + size / 2};
    INT reach = size * 2 / 5, head = size * 2 / 5;
    POINT tip = Along(centre, vector, reach);
    POINT tail = Along(centre, vector, -reach);
    POINT base = Along(tip, vector, -head);
    POINT headPoints[] = {tip, Along(base, across, head * 3 / 5), Along(base, across, -head * 3 / 5)};
    MoveToEx(dc, tail.x, tail.y, NULL);
    LineTo(dc, base.x, base.y);
    Polygon(dc, headPoints, ARRAYSIZE(headPoints));
}

// The arrows of `text` from `left` on, as many as fit before `right`.
static void DrawArrows(HDC dc, const RECT& row, INT left, INT right, const WCHAR* text,
                       COLORREF colour) {
    INT size = row.bottom - row.top - 4;
    if (size < 6) return;
    HPEN pen = CreatePen(PS_SOLID, size / 8 > 2 ? size / 8 : 2, colour);
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, brush);
    INT x = row.left + left;
    for (const WCHAR* c = text; *c != L'\0' && x + size <= right; ++c, x += size) {
        INT direction = ArrowDirection(*c);
        if (direction != DIRECTION_NONE) DrawArrow(dc, x, row.top + 2, size, direction);
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

// The x of each column, in dialog units from the row's left edge: the
// arrows, the program, what it does.
static const INT columnUnits[] = {3, 92, 158};

static void DrawColumn(HDC dc, const RECT& row, INT left, INT right, const WCHAR* text) {
    RECT cell = {row.left + left, row.top, right, row.bottom};
    DrawTextW(dc, text, -1, &cell,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

static void OnDrawRow(HWND dialog, const DRAWITEMSTRUCT* draw) {
    HDC dc = draw->hDC;
    const RECT& row = draw->rcItem;
    if (draw->itemID != static_cast<UINT>(-1)) {
        BOOL selected = (draw->itemState & ODS_SELECTED) != 0;
        COLORREF colour = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
        FillRect(dc, &row, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        SetTextColor(dc, colour);
        SetBkMode(dc, TRANSPARENT);
        WCHAR text[GESTURE_TEXT_CAPACITY + MAX_PATH + TEXT_CAPACITY + 2] = L"";
        if (SendMessageW(draw->hwndItem, LB_GETTEXTLEN, draw->itemID, 0) <
            static_cast<LRESULT>(ARRAYSIZE(text)))
            SendMessageW(draw->hwndItem, LB_GETTEXT, draw->itemID, reinterpret_cast<LPARAM>(text));
        RECT columns = {columnUnits[0], 0, columnUnits[1], 0}, last = {columnUnits[2], 0, 0, 0};
        MapDialogRect(dialog, &columns);
        MapDialogRect(dialog, &last);
        WCHAR arrows[ARRAYSIZE(text)], program[ARRAYSIZE(text)];
        lstrcpyW(arrows, text);
        lstrcpyW(program, text);
        DrawArrows(dc, row, columns.left, row.left + columns.right - 4, RowColumn(arrows, 0),
                   colour);
        HGDIOBJ old = SelectObject(dc, DialogFont(dialog));
        DrawColumn(dc, row, columns.right, row.left + last.left - 4, RowColumn(program, 1));
        DrawColumn(dc, row, last.left, row.right, RowColumn(text, 2));
        SelectObject(dc, old);
    }
    if (draw->itemState & ODS_FOCUS) DrawFocusRect(dc, &row);
}

// --- the window ----------------------------------------------------------------

// Esc ends a recording first; with none running it closes the window.
static void OnCancel(HWND dialog) {
    if (!EndRecording(dialog)) DestroyWindow(dialog);
}

static void OnBindingCommand(HWND dialog, WPARAM wParam) {
    switch (LOWORD(wParam)) {
    case IDOK: OnSave(dialog); break;
    case IDCANCEL: OnCancel(dialog); break;
    case IDC_BINDING_RECORD: OnRecord(dialog); break;
    case IDC_BINDING_DELETE: OnDelete(dialog); break;
    case IDC_BINDING_BROWSE: OnBrowse(dialog); break;
    case IDC_BINDING_LIST:
        if (HIWORD(wParam) == LBN_SELCHANGE) OnListSelect(dialog);
        break;
    case IDC_BINDING_ACTION:
    case IDC_BINDING_SCOPE:
        if (HIWORD(wParam) == CBN_SELCHANGE) UpdateControls(dialog);
        break;
    }
}

static void OnBindingsDestroyed(HWND dialog) {
    StopGestureRecording(dialog);
    if (bindingWindow == dialog) bindingWindow = NULL;
}

INT_PTR CALLBACK BindingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: OnInitBindings(dialog); return TRUE;
    case WM_COMMAND: OnBindingCommand(dialog, wParam); return TRUE;
    case WM_MEASUREITEM:
        if (wParam != IDC_BINDING_LIST) return FALSE;
        OnMeasureRow(dialog, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_DRAWITEM:
        if (wParam != IDC_BINDING_LIST) return FALSE;
        OnDrawRow(dialog, reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_GESTURE_RECORDED: OnGestureRecorded(dialog, wParam); return TRUE;
    case WM_CLOSE: DestroyWindow(dialog); return TRUE;
    case WM_DESTROY: OnBindingsDestroyed(dialog); return TRUE;
    }
    return FALSE;
}

void ShowBindingWindow(HWND owner) {
    if (bindingWindow == NULL)
        bindingWindow = CreateDialogParamW(GetModuleHandleW(NULL), MAKEINTRESOURCEW(IDD_BINDINGS),
                                           owner, BindingDlgProc, 0);
    if (bindingWindow == NULL) return;
    if (IsIconic(bindingWindow)) ShowWindow(bindingWindow, SW_RESTORE);
    ShowWindow(bindingWindow, SW_SHOW);
    SetForegroundWindow(bindingWindow);
}

BOOL IsBindingWindowMessage(MSG* message) {
    if (bindingWindow == NULL) return FALSE;
    if (IsKeyFieldMessage(bindingWindow, message)) {
        DispatchMessageW(message);
        return TRUE;
    }
    return IsDialogMessageW(bindingWindow, message);
}
