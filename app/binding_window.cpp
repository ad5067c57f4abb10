#include "app/binding_window.h"

#include <commdlg.h>

#include "app/caption.h"
#include "app/main_window.h"
#include "config/ini_file.h"
#include "config/settings.h"
#include "gesture/action_table.h"
#include "gesture/binding_logic.h"
#include "gesture/gesture_tracker.h"
#include "platform/resource_text.h"
#include "platform/system_dll.h"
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

// What `arrows` is bound to in the file, as the window shows it: the
// action's name, the command line, or an empty text when unbound.  The
// number is read as a gesture reads it.
static BOOL DescribeBinding(const WCHAR* iniPath, const WCHAR* arrows, INT* action,
                            WCHAR (&text)[TEXT_CAPACITY]) {
    text[0] = L'\0';
    WCHAR value[COMMAND_LINE_CAPACITY + 1];
    const WCHAR missing[] = {NO_VALUE, 0};
    GetPrivateProfileStringW(gestureSection, arrows, missing, value, ARRAYSIZE(value), iniPath);
    if (lstrcmpW(value, missing) == 0) return FALSE;
    *action = static_cast<INT>(GetPrivateProfileIntW(gestureSection, arrows, 0, iniPath));
    const GestureAction* known = FindGestureAction(*action);
    if (*action == ACTION_LAUNCH)
        FormatText(IDS_BINDING_COMMAND_LINES, text, value, NULL);
    else if (known != NULL)
        LoadText(known->nameId, text, TEXT_CAPACITY);
    else
        FormatText(IDS_BINDING_UNKNOWN_ACTION, text, reinterpret_cast<void*>(
                       static_cast<INT_PTR>(*action)), NULL);
    return TRUE;
}

// One row per binding: "arrows<Tab>what it does".
static void FillBindingList(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_BINDING_LIST);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    WCHAR iniPath[MAX_PATH];
    if (!IniPath(iniPath)) return;
    WCHAR* section =
        static_cast<WCHAR*>(HeapAlloc(GetProcessHeap(), 0, SECTION_CAPACITY * sizeof(WCHAR)));
    if (section == NULL) return;
    DWORD length = GetPrivateProfileSectionW(gestureSection, section, SECTION_CAPACITY, iniPath);
    for (DWORD at = 0; at < length && section[at] != L'\0'; at += lstrlenW(section + at) + 1) {
        WCHAR arrows[GESTURE_TEXT_CAPACITY], description[TEXT_CAPACITY], row[TEXT_CAPACITY];
        const WCHAR* value;
        INT action;
        if (!SplitBindingLine(section + at, arrows, &value)) continue;
        if (!DescribeBinding(iniPath, arrows, &action, description)) continue;
        wsprintfW(row, L"%s\t%s", arrows, description);
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    }
    HeapFree(GetProcessHeap(), 0, section);
}

// The arrows of the list's selected row; FALSE when none is selected.
static BOOL SelectedArrows(HWND dialog, WCHAR (&arrows)[GESTURE_TEXT_CAPACITY]) {
    HWND list = GetDlgItem(dialog, IDC_BINDING_LIST);
    LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
    WCHAR row[TEXT_CAPACITY];
    if (index == LB_ERR || SendMessageW(list, LB_GETTEXTLEN, index, 0) >= TEXT_CAPACITY)
        return FALSE;
    SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(row));
    INT tab = 0;
    while (row[tab] != L'\0' && row[tab] != L'\t') ++tab;
    row[tab] = L'\0';
    if (!IsArrowText(row)) return FALSE;
    lstrcpyW(arrows, row);
    return TRUE;
}

static void SelectRowOf(HWND dialog, const WCHAR* arrows) {
    HWND list = GetDlgItem(dialog, IDC_BINDING_LIST);
    LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    for (LRESULT i = 0; i < count; ++i) {
        WCHAR row[TEXT_CAPACITY];
        if (SendMessageW(list, LB_GETTEXTLEN, i, 0) >= TEXT_CAPACITY) continue;
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(row));
        INT length = lstrlenW(arrows);
        if (CompareStringW(LOCALE_INVARIANT, 0, row, length, arrows, length) == CSTR_EQUAL &&
            row[length] == L'\t')
            SendMessageW(list, LB_SETCURSEL, i, 0);
    }
}

static INT SelectedAction(HWND dialog) {
    HWND combo = GetDlgItem(dialog, IDC_BINDING_ACTION);
    LRESULT index = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? -1 : static_cast<INT>(SendMessageW(combo, CB_GETITEMDATA, index, 0));
}

// The command line's controls serve the command-line action alone.
static void UpdateCommandControls(HWND dialog) {
    BOOL launch = SelectedAction(dialog) == ACTION_LAUNCH;
    EnableWindow(GetDlgItem(dialog, IDC_BINDING_COMMAND), launch);
    EnableWindow(GetDlgItem(dialog, IDC_BINDING_BROWSE), launch);
}

static void SelectAction(HWND dialog, INT action) {
    HWND combo = GetDlgItem(dialog, IDC_BINDING_ACTION);
    LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        if (SendMessageW(combo, CB_GETITEMDATA, i, 0) == action)
            SendMessageW(combo, CB_SETCURSEL, i, 0);
    }
    UpdateCommandControls(dialog);
}

// Shows `arrows` in the window with the binding they already have.
static void ShowArrows(HWND dialog, const WCHAR* arrows) {
    SetDlgItemTextW(dialog, IDC_BINDING_ARROWS, arrows);
    SelectRowOf(dialog, arrows);
    WCHAR iniPath[MAX_PATH], description[TEXT_CAPACITY];
    INT action = 0;
    if (!IniPath(iniPath) || !DescribeBinding(iniPath, arrows, &action, description)) {
        SetStatusText(dialog, IDS_BINDING_UNBOUND);
        return;
    }
    SetStatusText(dialog, IDS_BINDING_BOUND, description);
    SelectAction(dialog, action);
    if (action == ACTION_LAUNCH) {
        WCHAR value[COMMAND_LINE_CAPACITY + 1];
        GetPrivateProfileStringW(gestureSection, arrows, L"", value, ARRAYSIZE(value), iniPath);
        SetDlgItemTextW(dialog, IDC_BINDING_COMMAND, value);
    }
}

static void AddActionChoice(HWND combo, const GestureAction& action) {
    WCHAR name[TEXT_CAPACITY];
    LoadText(action.nameId, name, TEXT_CAPACITY);
    LRESULT index = SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    SendMessageW(combo, CB_SETITEMDATA, index, action.number);
}

static void OnInitBindings(HWND dialog) {
    HWND combo = GetDlgItem(dialog, IDC_BINDING_ACTION);
    // The actions of the table by number, then the command line.
    for (INT i = 0; i < gestureActionCount; ++i) {
        if (gestureActions[i].number != ACTION_LAUNCH) AddActionChoice(combo, gestureActions[i]);
    }
    AddActionChoice(combo, *FindGestureAction(ACTION_LAUNCH));
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    UpdateCommandControls(dialog);
    // The descriptions line up one tab stop past the longest gestures.
    INT tabStop = 56;
    SendDlgItemMessageW(dialog, IDC_BINDING_LIST, LB_SETTABSTOPS, 1,
                        reinterpret_cast<LPARAM>(&tabStop));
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

static void OnGestureRecorded(HWND dialog, WPARAM arrowCount) {
    WCHAR arrows[GESTURE_TEXT_CAPACITY];
    CopyRecordedGesture(arrows);
    if (arrowCount == 0 || arrows[0] == L'\0') {
        SetStatusText(dialog, IDS_BINDING_NO_ARROWS);
        return;
    }
    ShowArrows(dialog, arrows);
}

static void OnListSelect(HWND dialog) {
    WCHAR arrows[GESTURE_TEXT_CAPACITY];
    if (SelectedArrows(dialog, arrows)) ShowArrows(dialog, arrows);
}

static UINT ProblemText(BindingProblem problem) {
    switch (problem) {
    case BINDING_NO_ARROWS: return IDS_BINDING_NEED_ARROWS;
    case BINDING_NO_COMMAND: return IDS_BINDING_NEED_COMMAND;
    case BINDING_COMMAND_TOO_LONG: return IDS_BINDING_COMMAND_TOO_LONG;
    case BINDING_COMMAND_NUMBER: return IDS_BINDING_COMMAND_NUMBER;
    default: return IDS_BINDING_NEED_ARROWS;
    }
}

// The settings take the change at once, on this (the main) thread; a
// gesture reads its binding from the file when it is made.
static void AfterFileChange(HWND dialog) {
    if (mainWindow != NULL) ApplySettings(mainWindow);
    FillBindingList(dialog);
}

static BOOL ConfirmReplace(HWND dialog, const WCHAR* iniPath, const WCHAR* arrows) {
    WCHAR description[TEXT_CAPACITY], question[TEXT_CAPACITY];
    INT action = 0;
    if (!DescribeBinding(iniPath, arrows, &action, description)) return TRUE;
    FormatText(IDS_BINDING_REPLACE, question, arrows, description);
    return MessageBoxW(dialog, question, caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

static void OnSave(HWND dialog) {
    WCHAR arrows[GESTURE_TEXT_CAPACITY] = L"", line[BINDING_LINE_CAPACITY];
    // One unit more than a command line may hold, so a longer one shows.
    WCHAR commandLine[COMMAND_LINE_CAPACITY + 1] = L"";
    WCHAR iniPath[MAX_PATH];
    GetDlgItemTextW(dialog, IDC_BINDING_ARROWS, arrows, ARRAYSIZE(arrows));
    if (GetWindowTextLengthW(GetDlgItem(dialog, IDC_BINDING_COMMAND)) >= COMMAND_LINE_CAPACITY) {
        SetStatusText(dialog, IDS_BINDING_COMMAND_TOO_LONG);
        return;
    }
    GetDlgItemTextW(dialog, IDC_BINDING_COMMAND, commandLine, ARRAYSIZE(commandLine));
    BindingProblem problem = FormatBindingLine(arrows, SelectedAction(dialog), commandLine, line);
    if (problem != BINDING_OK) {
        SetStatusText(dialog, ProblemText(problem));
        return;
    }
    if (!IniPath(iniPath)) {
        SetStatusText(dialog, IDS_BINDING_WRITE_FAILED);
        return;
    }
    if (!ConfirmReplace(dialog, iniPath, arrows)) return;
    IniEdit edit = {gestureSection, arrows, line};
    if (EditIniFile(iniPath, edit) == INI_FAILED) {
        SetStatusText(dialog, IDS_BINDING_WRITE_FAILED);
        return;
    }
    AfterFileChange(dialog);
    SelectRowOf(dialog, arrows);
    WCHAR description[TEXT_CAPACITY], saved[TEXT_CAPACITY];
    INT action = 0;
    if (!DescribeBinding(iniPath, arrows, &action, description)) description[0] = L'\0';
    wsprintfW(saved, L"%s  %s", arrows, description);
    SetStatusText(dialog, IDS_BINDING_SAVED, saved);
}

static void OnDelete(HWND dialog) {
    WCHAR arrows[GESTURE_TEXT_CAPACITY], iniPath[MAX_PATH];
    if (!SelectedArrows(dialog, arrows)) {
        SetStatusText(dialog, IDS_BINDING_NO_SELECTION);
        return;
    }
    IniEdit edit = {gestureSection, arrows, NULL};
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
    SelectAction(dialog, ACTION_LAUNCH);
}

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
        if (HIWORD(wParam) == CBN_SELCHANGE) UpdateCommandControls(dialog);
        break;
    }
}

static void OnBindingsDestroyed(HWND dialog) {
    StopGestureRecording(dialog);
    if (bindingWindow == dialog) bindingWindow = NULL;
}

INT_PTR CALLBACK BindingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: OnInitBindings(dialog); return TRUE;
    case WM_COMMAND: OnBindingCommand(dialog, wParam); return TRUE;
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
    return bindingWindow != NULL && IsDialogMessageW(bindingWindow, message);
}
