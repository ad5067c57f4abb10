#include "app/tray_menu.h"

#include "app/autostart.h"
#include "app/binding_window.h"
#include "app/config_edit.h"
#include "app/tray_icon.h"
#include "app/tray_logic.h"
#include "config/caption.h"
#include "res/resource.h"

static const WCHAR aboutText[] =
    L"Pointerwright 让鼠标更好用：屏蔽老化按键造成的无效单击、释放和滚动，"
    L"让滚轮滚动光标下的窗口，用鼠标手势操作窗口，用滚轮调节音量。\n\n"
    L"鼠标手势：按住手势快捷键（默认 Alt），按住鼠标右键画出方向，1.5 秒内松开，"
    L"即执行配置文件 [鼠标手势] 中为这串箭头设定的动作。\n"
    L"音量调节：按住音量快捷键（默认 Alt）转动滚轮。\n"
    L"配置文件：程序旁的 Pointerwright.ini；从托盘菜单“设置 → 编辑配置文件”打开，"
    L"保存后立即生效。\n\n"
    L"https://pointerwright.example.com/";

// A row's text: its own, or the string resource it names.
static const WCHAR* RowLabel(const TrayMenuRow& row, WCHAR (&text)[64]) {
    if (!IS_INTRESOURCE(row.label)) return row.label;
    LoadText(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(row.label)), text, ARRAYSIZE(text));
    return text;
}

HMENU CreateTrayMenu(const Settings& record, BOOL autostartEnabled) {
    HMENU top = CreatePopupMenu();
    HMENU target = top;      // where the next rows go
    HMENU submenu = NULL;
    const WCHAR* submenuLabel = NULL;
    WCHAR label[64];
    for (int i = 0; i < trayMenuRowCount; ++i) {
        const TrayMenuRow& row = trayMenuRows[i];
        switch (row.kind) {
        case TRAY_ITEM:
            AppendMenuW(target, MF_STRING | TrayItemState(row.id, record, autostartEnabled),
                        row.id, RowLabel(row, label));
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
                AppendMenuW(top, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), submenuLabel);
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
    HMENU menu = CreateTrayMenu(settings, IsAutostartEnabled());
    // A popup menu closes on a click elsewhere only when its owner is the
    // foreground window, and the next message to the owner after it
    // returns keeps a second click on the icon from finding it stuck.
    SetForegroundWindow(window);
    TrackPopupMenu(menu, TPM_BOTTOMALIGN, cursor.x, cursor.y, 0, window, NULL);
    PostMessageW(window, WM_NULL, 0, 0);
    DestroyMenu(menu);
}

void ShowAboutBox(HWND owner) {
    MessageBoxW(owner, aboutText, caption, MB_OK | MB_ICONINFORMATION);
}

void OnTrayCommand(HWND window, WPARAM command) {
    switch (command) {
    case IDM_EXIT: DestroyWindow(window); return;  // every switch was saved when it changed
    case IDM_HELP: ShowAboutBox(window); return;
    case IDM_AUTOSTART: ToggleAutostart(window); return;
    case IDM_EDIT_CONFIG: StartConfigEdit(window); return;
    case IDM_GESTURE_BINDINGS: ShowBindingWindow(window); return;
    case IDM_HIDE_ICON: RemoveTrayIcon(window); break;  // it comes back only with a reload
    }
    InvertSwitch(settings, command);
    SaveSettings(settings);
}
