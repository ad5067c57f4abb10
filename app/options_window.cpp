#include "app/options_window.h"

#include "app/binding_window.h"
#include "app/binding_window_logic.h"
#include "app/caption.h"
#include "app/main_window.h"
#include "app/options_window_logic.h"
#include "app/tray_logic.h"
#include "config/ini_file.h"
#include "config/settings.h"
#include "input/mouse_hook.h"
#include "platform/process_name.h"
#include "platform/resource_text.h"
#include "platform/text_compare.h"
#include "res/resource.h"

HWND optionsWindow;

namespace {

enum {
    TEXT_CAPACITY = 512,
    COUNTS_PERIOD_MS = 1000,
    PICK_WINDOW_CAPACITY = 512,  // top-level windows looked at for the chooser
};

// All main thread: the window that applies the settings, the form as the
// file held it when it was read, the form being edited, and what the file
// held then.
HWND optionsOwner;
OptionsForm loadedForm;
OptionsForm editedForm;
IniStamp loadedStamp;
OptionsEdits pendingEdits;  // large: kept out of the stack

struct SwitchControl {
    UINT id;
    BYTE Settings::*field;
};

const SwitchControl switchControls[] = {
    {IDC_OPT_FIX_CLICK, &Settings::fixClick},
    {IDC_OPT_FIX_RELEASE, &Settings::fixRelease},
    {IDC_OPT_FIX_SCROLL, &Settings::fixScroll},
    {IDC_OPT_DEVICE_LEFT, &Settings::deviceLeft},
    {IDC_OPT_DEVICE_RIGHT, &Settings::deviceRight},
    {IDC_OPT_DEVICE_MIDDLE, &Settings::deviceMiddle},
    {IDC_OPT_PASSTHROUGH, &Settings::wheelPassthrough},
    {IDC_OPT_RAISE, &Settings::raiseWindow},
    {IDC_OPT_FULL_SCREEN, &Settings::fullScreenAside},
    {IDC_OPT_VOLUME, &Settings::volumeControl},
    {IDC_OPT_VOLUME_SOUND, &Settings::volumeSound},
    {IDC_OPT_VOLUME_OSD, &Settings::volumeOsd},
    {IDC_OPT_VOLUME_WATCH, &Settings::volumeWatch},
    {IDC_OPT_GESTURE, &Settings::mouseGesture},
    {IDC_OPT_GESTURE_TRAIL, &Settings::gestureTrail},
};

void ShowMessage(HWND dialog, const WCHAR* text, UINT icon) {
    MessageBoxW(dialog, text, caption, MB_OK | icon);
}

void ShowMessageText(HWND dialog, UINT id) {
    WCHAR text[TEXT_CAPACITY];
    LoadResourceText(id, text);
    ShowMessage(dialog, text, MB_ICONWARNING);
}

// --- the file ------------------------------------------------------------------------

// What the file holds now; a file that cannot be read counts as missing.
IniStamp ReadStamp(const WCHAR* path) {
    HANDLE file =
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return StampOfBytes(FALSE, NULL, 0);
    IniStamp stamp = StampOfBytes(FALSE, NULL, 0);
    DWORD size = GetFileSize(file, NULL);
    BYTE* bytes = size != INVALID_FILE_SIZE && size <= LARGEST_INI_FILE
                      ? static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), 0, size + 1))
                      : NULL;
    DWORD read = 0;
    if (bytes != NULL && ReadFile(file, bytes, size, &read, NULL) && read == size)
        stamp = StampOfBytes(TRUE, bytes, size);
    if (bytes != NULL) HeapFree(GetProcessHeap(), 0, bytes);
    CloseHandle(file);
    return stamp;
}

// --- form and controls ------------------------------------------------------------------

void FillKeyList(HWND dialog, UINT id, INT choices) {
    HWND combo = GetDlgItem(dialog, id);
    for (INT i = 0; i < choices; ++i) {
        WCHAR name[TEXT_CAPACITY];
        LoadResourceText(IDS_OPT_KEY_NAME + i, name);
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
}

void FillPlaceList(HWND dialog) {
    const UINT names[] = {IDS_OPT_AT_START, IDS_OPT_AT_END};  // 生效位置 0 and 1
    for (UINT id : names) {
        WCHAR name[TEXT_CAPACITY];
        LoadResourceText(id, name);
        SendDlgItemMessageW(dialog, IDC_OPT_GESTURE_AT, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(name));
    }
}

void ShowExclusions(HWND dialog, INT select) {
    HWND list = GetDlgItem(dialog, IDC_OPT_EXCLUSIONS);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    INT count = FormExclusionCount(editedForm);
    for (INT i = 0; i < count; ++i)
        SendMessageW(list, LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(FormExclusionAt(editedForm, i)));
    if (select >= count) select = count - 1;
    if (select >= 0) SendMessageW(list, LB_SETCURSEL, select, 0);
}

void ShowForm(HWND dialog, const OptionsForm& form) {
    for (const SwitchControl& row : switchControls)
        CheckDlgButton(dialog, row.id, form.*(row.field) ? BST_CHECKED : BST_UNCHECKED);
    for (int i = 0; i < optionsRangeCount; ++i)
        SetDlgItemInt(dialog, optionsRanges[i].controlId, form.*(optionsRanges[i].field), TRUE);
    SendDlgItemMessageW(dialog, IDC_OPT_VOLUME_KEY, CB_SETCURSEL, KeyChoiceOf(form.volumeHotkey),
                        0);
    SendDlgItemMessageW(dialog, IDC_OPT_GESTURE_KEY, CB_SETCURSEL, KeyChoiceOf(form.gestureHotkey),
                        0);
    SendDlgItemMessageW(dialog, IDC_OPT_GESTURE_AT, CB_SETCURSEL, form.gestureAtEnd ? 1 : 0, 0);
    ShowExclusions(dialog, 0);
}

// A field that holds no number, or one too large to read, lies outside
// every range, so the check names it.
INT ReadNumber(HWND dialog, UINT id) {
    BOOL read = FALSE;
    INT value = static_cast<INT>(GetDlgItemInt(dialog, id, &read, TRUE));
    return read ? value : -1;
}

INT ReadChoice(HWND dialog, UINT id) {
    LRESULT index = SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? 0 : static_cast<INT>(index);
}

// The controls into the edited form; its exclusion list is edited in place.
void ReadForm(HWND dialog, OptionsForm& form) {
    for (const SwitchControl& row : switchControls)
        form.*(row.field) = IsDlgButtonChecked(dialog, row.id) == BST_CHECKED;
    for (int i = 0; i < optionsRangeCount; ++i)
        form.*(optionsRanges[i].field) = ReadNumber(dialog, optionsRanges[i].controlId);
    form.volumeHotkey = KeyOfChoice(ReadChoice(dialog, IDC_OPT_VOLUME_KEY));
    form.gestureHotkey = KeyOfChoice(ReadChoice(dialog, IDC_OPT_GESTURE_KEY));
    form.gestureAtEnd = ReadChoice(dialog, IDC_OPT_GESTURE_AT) == 1;
}

// The form as the file holds it now; FALSE without a path for the file.
BOOL LoadFormFromFile(HWND dialog) {
    WCHAR path[MAX_PATH];
    BOOL havePath = IniPath(path);
    loadedStamp = havePath ? ReadStamp(path) : StampOfBytes(FALSE, NULL, 0);
    Settings record = settings;
    LoadSettingsFrom(havePath ? path : NULL, record);
    FormFromSettings(record, loadedForm);
    editedForm = loadedForm;
    ShowForm(dialog, editedForm);
    return havePath;
}

void ShowCounts(HWND dialog) {
    WCHAR format[FILTER_COUNTS_CAPACITY], line[FILTER_COUNTS_CAPACITY];
    LoadResourceText(IDS_FILTER_COUNTS, format);
    FormatFilterCounts(format, hookState.counts, line);
    SetDlgItemTextW(dialog, IDC_OPT_COUNTS, line);
}

// --- OK and Apply -------------------------------------------------------------------------

// Names the field and its range, and puts the caret in it.
void RefuseField(HWND dialog, const OptionsRange& range) {
    WCHAR format[TEXT_CAPACITY], name[TEXT_CAPACITY], text[TEXT_CAPACITY];
    LoadResourceText(IDS_OPT_OUT_OF_RANGE, format);
    LoadResourceText(range.nameId, name);
    wsprintfW(text, format, name, range.least, range.most);
    ShowMessage(dialog, text, MB_ICONWARNING);
    HWND field = GetDlgItem(dialog, range.controlId);
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(field), TRUE);
    SendMessageW(field, EM_SETSEL, 0, -1);
}

// A file changed since the form was read is not overwritten unasked.
// TRUE: write the form; FALSE: write nothing (the form may be reloaded).
BOOL ConfirmOverwrite(HWND dialog, const WCHAR* path) {
    if (SameStamp(ReadStamp(path), loadedStamp)) return TRUE;
    WCHAR text[TEXT_CAPACITY];
    LoadResourceText(IDS_OPT_FILE_CHANGED, text);
    int answer = MessageBoxW(dialog, text, caption, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES) LoadFormFromFile(dialog);
    return answer == IDNO;
}

// Writes the form in one rewrite through the INI writer and applies it;
// FALSE, and nothing written, when a value is refused, the user keeps
// the window, or the file cannot be written.
BOOL SaveForm(HWND dialog) {
    ReadForm(dialog, editedForm);
    const OptionsRange* refused = FirstFieldOutOfRange(editedForm);
    if (refused != NULL) {
        RefuseField(dialog, *refused);
        return FALSE;
    }
    WCHAR path[MAX_PATH];
    if (!IniPath(path)) {
        ShowMessageText(dialog, IDS_OPT_WRITE_FAILED);
        return FALSE;
    }
    if (!ConfirmOverwrite(dialog, path)) return FALSE;
    BuildOptionsEdits(editedForm, loadedForm, pendingEdits);
    if (EditIniFile(path, pendingEdits.edits, pendingEdits.count, NULL) == INI_FAILED) {
        ShowMessageText(dialog, IDS_OPT_WRITE_FAILED);
        return FALSE;
    }
    ApplySettings(optionsOwner);
    LoadFormFromFile(dialog);
    return TRUE;
}

void OnOk(HWND dialog) {
    if (SaveForm(dialog)) DestroyWindow(dialog);
}

// --- the exclusion list --------------------------------------------------------------------

INT_PTR ChooseProgram(HWND dialog, WCHAR (&name)[MAX_PATH]);

void OnAddProgram(HWND dialog) {
    WCHAR name[MAX_PATH] = L"";
    if (ChooseProgram(dialog, name) != IDOK) return;
    ExclusionAddResult result = AddFormExclusion(editedForm, name);
    if (result == EXCLUSION_FULL) ShowMessageText(dialog, IDS_OPT_LIST_FULL);
    if (result == EXCLUSION_BAD_NAME) ShowMessageText(dialog, IDS_OPT_BAD_NAME);
    // The new entry, or the one that listed it already, is shown chosen.
    INT count = FormExclusionCount(editedForm), chosen = count - 1;
    for (INT i = 0; i < count; ++i) {
        if (EqualsIgnoringAsciiCase(FormExclusionAt(editedForm, i), name)) chosen = i;
    }
    ShowExclusions(dialog, chosen);
}

void OnRemoveProgram(HWND dialog) {
    LRESULT index = SendDlgItemMessageW(dialog, IDC_OPT_EXCLUSIONS, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR || !RemoveFormExclusion(editedForm, static_cast<INT>(index))) return;
    ShowExclusions(dialog, static_cast<INT>(index));
}

// Del in the list removes the chosen entry; other keys move as usual.
INT_PTR OnListKey(HWND dialog, WPARAM wParam, LPARAM lParam) {
    if (reinterpret_cast<HWND>(lParam) != GetDlgItem(dialog, IDC_OPT_EXCLUSIONS) ||
        LOWORD(wParam) != VK_DELETE)
        return -1;
    OnRemoveProgram(dialog);
    return -2;
}

// --- the window -------------------------------------------------------------------------------

void OnInitOptions(HWND dialog) {
    FillKeyList(dialog, IDC_OPT_VOLUME_KEY, VOLUME_KEY_CHOICES);
    FillKeyList(dialog, IDC_OPT_GESTURE_KEY, GESTURE_KEY_CHOICES);
    FillPlaceList(dialog);
    LoadFormFromFile(dialog);
    ShowCounts(dialog);
    SetTimer(dialog, OPTIONS_COUNTS_TIMER, COUNTS_PERIOD_MS, NULL);
}

void OnOptionsCommand(HWND dialog, WPARAM wParam) {
    switch (LOWORD(wParam)) {
    case IDOK: OnOk(dialog); break;
    case IDCANCEL: DestroyWindow(dialog); break;  // nothing is written
    case IDC_OPT_APPLY: SaveForm(dialog); break;
    case IDC_OPT_BINDINGS: ShowBindingWindow(optionsOwner); break;
    case IDC_OPT_ADD: OnAddProgram(dialog); break;
    case IDC_OPT_REMOVE: OnRemoveProgram(dialog); break;
    }
}

void OnOptionsDestroyed(HWND dialog) {
    KillTimer(dialog, OPTIONS_COUNTS_TIMER);
    if (optionsWindow == dialog) optionsWindow = NULL;
}

// --- the program chooser ------------------------------------------------------------------------

// The windows seen by one enumeration; main thread.
struct WindowScan {
    HWND windows[PICK_WINDOW_CAPACITY];
    INT count;
};

WindowScan windowScan;

BOOL CALLBACK CollectWindow(HWND window, LPARAM) {
    if (windowScan.count < PICK_WINDOW_CAPACITY) windowScan.windows[windowScan.count++] = window;
    return TRUE;
}

// The window's own small icon, else its class's, else the stock one.  Asked
// with a short time-out, a hung program only loses its icon; and without
// SMTO_BLOCK, so that the mouse hook, which this thread also runs, is
// still called while the answer is awaited.
HICON WindowIcon(HWND window) {
    const WPARAM kinds[] = {ICON_SMALL, ICON_BIG};
    for (WPARAM kind : kinds) {
        DWORD_PTR icon = 0;
        if (SendMessageTimeoutW(window, WM_GETICON, kind, 0, SMTO_ABORTIFHUNG | SMTO_NORMAL, 100,
                                &icon) &&
            icon != 0)
            return reinterpret_cast<HICON>(icon);
    }
    HICON icon = reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICONSM));
    if (icon == NULL) icon = reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICON));
    return icon != NULL ? icon : LoadIconW(NULL, IDI_APPLICATION);
}

// TRUE when a row of the list starts with "name<Tab>".
BOOL ListHoldsProgram(HWND list, const WCHAR* name) {
    LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        WCHAR row[MAX_PATH + TEXT_CAPACITY];
        if (SendMessageW(list, LB_GETTEXTLEN, i, 0) >= static_cast<LRESULT>(ARRAYSIZE(row)))
            continue;
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(row));
        WCHAR* tab = row;
        while (*tab != L'\0' && *tab != L'\t') ++tab;
        *tab = L'\0';
        if (EqualsIgnoringAsciiCase(row, name)) return TRUE;
    }
    return FALSE;
}

// One row per program with a window the user sees: "name<Tab>title", its
// item data the window's icon.  The first window of a program names it.
void FillWindowList(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_ADD_WINDOWS);
    windowScan.count = 0;
    EnumWindows(CollectWindow, 0);
    DWORD ownProcess = GetCurrentProcessId();
    for (INT i = 0; i < windowScan.count; ++i) {
        HWND window = windowScan.windows[i];
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        WCHAR title[TEXT_CAPACITY], name[MAX_PATH];
        INT titleLength = GetWindowTextW(window, title, ARRAYSIZE(title));
        if (!IsPickableWindow(
                GetWindowLongW(window, GWL_STYLE), GetWindowLongW(window, GWL_EXSTYLE),
                GetWindow(window, GW_OWNER) != NULL, titleLength, process == ownProcess))
            continue;
        if (!GetWindowExeName(window, name) || ListHoldsProgram(list, name)) continue;
        WCHAR row[MAX_PATH + TEXT_CAPACITY];
        wsprintfW(row, L"%s\t%s", name, title);
        LRESULT index = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
        SendMessageW(list, LB_SETITEMDATA, index,
                     reinterpret_cast<LPARAM>(WindowIcon(window)));
    }
}

// A chosen row puts its program's name in the name field.
void OnPickRow(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_ADD_WINDOWS);
    LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
    WCHAR row[MAX_PATH + TEXT_CAPACITY];
    if (index == LB_ERR ||
        SendMessageW(list, LB_GETTEXTLEN, index, 0) >= static_cast<LRESULT>(ARRAYSIZE(row)))
        return;
    SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(row));
    WCHAR* tab = row;
    while (*tab != L'\0' && *tab != L'\t') ++tab;
    *tab = L'\0';
    SetDlgItemTextW(dialog, IDC_ADD_NAME, row);
}

// The typed or chosen name, if it is a program's file name.
void OnPickOk(HWND dialog) {
    WCHAR* name = reinterpret_cast<WCHAR*>(GetWindowLongPtrW(dialog, DWLP_USER));
    WCHAR typed[MAX_PATH] = L"";
    if (GetWindowTextLengthW(GetDlgItem(dialog, IDC_ADD_NAME)) < MAX_PATH)
        GetDlgItemTextW(dialog, IDC_ADD_NAME, typed, MAX_PATH);
    WCHAR trimmed[MAX_PATH];
    if (!ProgramNameOf(typed, trimmed)) {
        ShowMessageText(dialog, IDS_OPT_BAD_NAME);
        SendMessageW(dialog, WM_NEXTDLGCTL,
                     reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDC_ADD_NAME)), TRUE);
        return;
    }
    lstrcpynW(name, trimmed, MAX_PATH);
    EndDialog(dialog, IDOK);
}

HFONT DialogFont(HWND dialog) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    return font != NULL ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// A row holds the small icon, at the system's size for the scale, and a
// line of text.
void OnMeasurePickRow(HWND dialog, MEASUREITEMSTRUCT* measure) {
    HDC dc = GetDC(dialog);
    TEXTMETRICW metrics = {};
    HGDIOBJ old = SelectObject(dc, DialogFont(dialog));
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    INT icon = GetSystemMetrics(SM_CYSMICON);
    measure->itemHeight = (icon > metrics.tmHeight ? icon : metrics.tmHeight) + 4;
}

// The icon, the program's name, then the window's title in the grey of
// secondary text.
void OnDrawPickRow(HWND dialog, const DRAWITEMSTRUCT* draw) {
    HDC dc = draw->hDC;
    const RECT& row = draw->rcItem;
    if (draw->itemID != static_cast<UINT>(-1)) {
        BOOL selected = (draw->itemState & ODS_SELECTED) != 0;
        FillRect(dc, &row, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        INT iconSize = GetSystemMetrics(SM_CXSMICON);
        INT top = row.top + (row.bottom - row.top - iconSize) / 2;
        DrawIconEx(dc, row.left + 2, top, reinterpret_cast<HICON>(draw->itemData), iconSize,
                   iconSize, 0, NULL, DI_NORMAL);
        WCHAR text[MAX_PATH + TEXT_CAPACITY] = L"";
        if (SendMessageW(draw->hwndItem, LB_GETTEXTLEN, draw->itemID, 0) <
            static_cast<LRESULT>(ARRAYSIZE(text)))
            SendMessageW(draw->hwndItem, LB_GETTEXT, draw->itemID, reinterpret_cast<LPARAM>(text));
        WCHAR* title = text;
        while (*title != L'\0' && *title != L'\t') ++title;
        if (*title == L'\t') *title++ = L'\0';
        RECT nameColumn = {0, 0, 90, 0};
        MapDialogRect(dialog, &nameColumn);
        INT left = row.left + iconSize + 6;
        RECT nameCell = {left, row.top, left + nameColumn.right - 4, row.bottom};
        RECT titleCell = {left + nameColumn.right, row.top, row.right - 2, row.bottom};
        UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
        SetBkMode(dc, TRANSPARENT);
        HGDIOBJ old = SelectObject(dc, DialogFont(dialog));
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        DrawTextW(dc, text, -1, &nameCell, format);
        if (!selected) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        DrawTextW(dc, title, -1, &titleCell, format);
        SelectObject(dc, old);
    }
    if (draw->itemState & ODS_FOCUS) DrawFocusRect(dc, &row);
}

void OnPickCommand(HWND dialog, WPARAM wParam) {
    switch (LOWORD(wParam)) {
    case IDOK: OnPickOk(dialog); break;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); break;
    case IDC_ADD_WINDOWS:
        if (HIWORD(wParam) == LBN_SELCHANGE) OnPickRow(dialog);
        if (HIWORD(wParam) == LBN_DBLCLK) OnPickOk(dialog);
        break;
    }
}

INT_PTR CALLBACK PickDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        FillWindowList(dialog);
        return TRUE;
    case WM_COMMAND: OnPickCommand(dialog, wParam); return TRUE;
    case WM_MEASUREITEM:
        if (wParam != IDC_ADD_WINDOWS) return FALSE;
        OnMeasurePickRow(dialog, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_DRAWITEM:
        if (wParam != IDC_ADD_WINDOWS) return FALSE;
        OnDrawPickRow(dialog, reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    }
    return FALSE;
}

// Modal over the settings window: IDOK with `name` filled, or IDCANCEL.
INT_PTR ChooseProgram(HWND dialog, WCHAR (&name)[MAX_PATH]) {
    return DialogBoxParamW(GetModuleHandleW(NULL), MAKEINTRESOURCEW(IDD_OPTIONS_ADD), dialog,
                           PickDlgProc, reinterpret_cast<LPARAM>(name));
}

}  // namespace

INT_PTR CALLBACK OptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: OnInitOptions(dialog); return TRUE;
    case WM_COMMAND: OnOptionsCommand(dialog, wParam); return TRUE;
    case WM_VKEYTOITEM: return OnListKey(dialog, wParam, lParam);
    case WM_TIMER: ShowCounts(dialog); return TRUE;
    case WM_CLOSE: DestroyWindow(dialog); return TRUE;
    case WM_DESTROY: OnOptionsDestroyed(dialog); return TRUE;
    }
    return FALSE;
}

void ShowOptionsWindow(HWND owner) {
    optionsOwner = owner;
    if (optionsWindow == NULL)
        optionsWindow = CreateDialogParamW(GetModuleHandleW(NULL), MAKEINTRESOURCEW(IDD_OPTIONS),
                                           owner, OptionsDlgProc, 0);
    if (optionsWindow == NULL) return;
    if (IsIconic(optionsWindow)) ShowWindow(optionsWindow, SW_RESTORE);
    ShowWindow(optionsWindow, SW_SHOW);
    SetForegroundWindow(optionsWindow);
}

BOOL IsOptionsWindowMessage(MSG* message) {
    return optionsWindow != NULL && IsDialogMessageW(optionsWindow, message);
}
