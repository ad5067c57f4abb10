#include "app/tray_menu.h"

#include "app/autostart.h"
#include "app/binding_window.h"
#include "app/caption.h"
#include "app/config_edit.h"
#include "app/options_window.h"
#include "app/tray_icon.h"
#include "app/tray_logic.h"
#include "input/mouse_hook.h"
#include "platform/resource_text.h"
#include "res/resource.h"

// Long enough for the longest label and for the help text.
enum { LABEL_CAPACITY = 64, HELP_TEXT_CAPACITY = 2048 };

// A menu label in the user's language, copied out of the string table
// (AppendMenuW takes its own copy).
struct Label {
    WCHAR text[LABEL_CAPACITY];
};

static Label LoadLabel(UINT id) {
    Label label = {};
    LoadResourceText(id, label.text);
    return label;
}

// The greyed line on top: the user sees that the filters work, and whether
// an interval catches too much.
static void AppendFilterCounts(HMENU menu, const FilterCounts& counts) {
    WCHAR format[FILTER_COUNTS_CAPACITY];
    LoadResourceText(IDS_FILTER_COUNTS, format);
    WCHAR line[FILTER_COUNTS_CAPACITY];
    FormatFilterCounts(format, counts, line);
    AppendMenuW(menu, MF_STRING | MF_GRAYED, IDM_FILTER_COUNTS, line);
    AppendMenuW(menu, MF_SEPARATOR, 0, NULL);
}

HMENU CreateTrayMenu(const Settings& record, BOOL autostartEnabled, const FilterCounts& counts) {
    HMENU top = CreatePopupMenu();
    AppendFilterCounts(top, counts);
    HMENU target = top;      // where the next rows go
    HMENU submenu = NULL;
    UINT submenuLabel = 0;
    for (int i = 0; i < trayMenuRowCount; ++i) {
        const TrayMenuRow& row = trayMenuRows[i];
        switch (row.kind) {
        case TRAY_ITEM:
            AppendMenuW(target, MF_STRING | TrayItemState(row.id, record, autostartEnabled),
                        row.id, LoadLabel(row.label).text);
            break;
        case TRAY_SEPARATOR:
            AppendMenuW(target, MF_SEPARATOR, 0, NULL);
            break;
        case TRAY_SUBMENU:
            // Filled first, then attached at its place in the top menu.
            submenu = CreatePopupMenu();
            submenuLabel = row.label;
            target = submenu;
            break;
        case TRAY_SUBMENU_END:
            if (submenu != NULL)
                AppendMenuW(top, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu),
                            LoadLabel(submenuLabel).text);
            submenu = NULL;
            target = top;
            break;
        }
    }
    return top;
}

void OnTrayCallback(HWND window, LPARAM mouseMessage) {
    if (mouseMessage == WM_LBUTTONUP || mouseMessage == WM_RBUTTONUP) ShowTrayMenu(window);
}

void ShowTrayMenu(HWND window) {
    POINT cursor = {0, 0};
    GetCursorPos(&cursor);
    HMENU menu = CreateTrayMenu(settings, IsAutostartEnabled(), hookState.counts);
    // A popup menu closes on a click elsewhere only when its owner is the
    // foreground window, and the next message to the owner after it
    // returns keeps a second click on the icon from finding it stuck.
    SetForegroundWindow(window);
    TrackPopupMenu(menu, TPM_BOTTOMALIGN, cursor.x, cursor.y, 0, window, NULL);
    PostMessageW(window, WM_NULL, 0, 0);
    DestroyMenu(menu);
}

UINT HelpTextId(BOOL readmeBeside) {
    return readmeBeside ? IDS_HELP_TEXT : IDS_HELP_TEXT_NO_README;
}

// TRUE when a README.txt lies in the executable's folder now: the release
// zip brings one, but a program copied alone would send the user looking
// for a file that is not there.
static BOOL ReadmeBesideProgram() {
    WCHAR path[MAX_PATH];
    DWORD length = GetModuleFileNameW(NULL, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return FALSE;
    DWORD folder = length;
    while (folder > 0 && path[folder - 1] != L'\\' && path[folder - 1] != L'/') --folder;
    const WCHAR readme[] = L"README.txt";
    if (folder + ARRAYSIZE(readme) > MAX_PATH) return FALSE;
    lstrcpyW(path + folder, readme);
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void ShowAboutBox(HWND owner) {
    WCHAR text[HELP_TEXT_CAPACITY];
    LoadResourceText(HelpTextId(ReadmeBesideProgram()), text);
    MessageBoxW(owner, text, caption, MB_OK | MB_ICONINFORMATION);
}

void OnTrayCommand(HWND window, WPARAM command) {
    switch (command) {
    case IDM_EXIT: DestroyWindow(window); return;  // every switch was saved when it changed
    case IDM_HELP: ShowAboutBox(window); return;
    case IDM_AUTOSTART: ToggleAutostart(window); return;
    case IDM_EDIT_CONFIG: StartConfigEdit(window); return;
    case IDM_GESTURE_BINDINGS: ShowBindingWindow(window); return;
    case IDM_OPTIONS: ShowOptionsWindow(window); return;
    case IDM_HIDE_ICON: RemoveTrayIcon(window); break;  // it comes back only with a reload
    }
    InvertSwitch(settings, command);
    SaveSettings(settings);
}
