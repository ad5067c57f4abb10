#include "app/tray_logic.h"

#include "res/resource.h"

const TrayMenuRow trayMenuRows[] = {
    {TRAY_ITEM, IDM_FIX_CLICK, L"屏蔽无效单击"},
    {TRAY_ITEM, IDM_FIX_RELEASE, L"屏蔽无效释放"},
    {TRAY_ITEM, IDM_FIX_SCROLL, L"屏蔽无效滚动"},
    {TRAY_SUBMENU, 0, L"设备"},
    {TRAY_ITEM, IDM_DEVICE_LEFT, L"鼠标左键"},
    {TRAY_ITEM, IDM_DEVICE_RIGHT, L"鼠标右键"},
    {TRAY_SUBMENU_END, 0, NULL},
    {TRAY_SEPARATOR, 0, NULL},
    {TRAY_ITEM, IDM_WHEEL_PASSTHROUGH, L"滚轮穿透"},
    {TRAY_ITEM, IDM_VOLUME_CONTROL, L"音量控制"},
    {TRAY_ITEM, IDM_MOUSE_GESTURE, L"鼠标手势"},
    {TRAY_SEPARATOR, 0, NULL},
    {TRAY_SUBMENU, 0, L"设置"},
    {TRAY_ITEM, IDM_EDIT_CONFIG, L"编辑配置文件"},
    {TRAY_SEPARATOR, 0, NULL},
    {TRAY_ITEM, IDM_HIDE_ICON, L"隐藏图标"},
    {TRAY_ITEM, IDM_AUTOSTART, L"开机启动"},
    {TRAY_SUBMENU_END, 0, NULL},
    {TRAY_ITEM, IDM_HELP, L"帮助"},
    {TRAY_ITEM, IDM_EXIT, L"退出"},
};
const int trayMenuRowCount = ARRAYSIZE(trayMenuRows);

namespace {

struct SwitchCommand {
    UINT id;
    BYTE Settings::*field;
};

const SwitchCommand switchCommands[] = {
    {IDM_FIX_CLICK, &Settings::fixClick},
    {IDM_FIX_RELEASE, &Settings::fixRelease},
    {IDM_FIX_SCROLL, &Settings::fixScroll},
    {IDM_DEVICE_LEFT, &Settings::deviceLeft},
    {IDM_DEVICE_RIGHT, &Settings::deviceRight},
    {IDM_WHEEL_PASSTHROUGH, &Settings::wheelPassthrough},
    {IDM_VOLUME_CONTROL, &Settings::volumeControl},
    {IDM_MOUSE_GESTURE, &Settings::mouseGesture},
    {IDM_HIDE_ICON, &Settings::showIcon},
};

const SwitchCommand* FindSwitch(WPARAM command) {
    for (const SwitchCommand& row : switchCommands) {
        if (row.id == command) return &row;
    }
    return NULL;
}

// The click and release filters act on the buttons chosen under "设备";
// with none chosen their switches would change nothing.  The wheel filter
// acts on the wheel alone, whatever the buttons.
BOOL IsButtonFilterItem(UINT id) { return id == IDM_FIX_CLICK || id == IDM_FIX_RELEASE; }

BOOL IsItemTicked(UINT id, const Settings& record, BOOL autostartEnabled) {
    if (id == IDM_AUTOSTART) return autostartEnabled;
    if (id == IDM_HIDE_ICON) return !record.showIcon;
    const SwitchCommand* row = FindSwitch(id);
    return row != NULL && record.*(row->field) != 0;
}

}  // namespace

UINT TrayItemState(UINT id, const Settings& record, BOOL autostartEnabled) {
    UINT state = 0;
    if (IsItemTicked(id, record, autostartEnabled)) state |= MF_CHECKED;
    // Greyed, so that the user sees why choosing it would do nothing.
    if (IsButtonFilterItem(id) && !record.deviceLeft && !record.deviceRight) state |= MF_GRAYED;
    return state;
}

BOOL InvertSwitch(Settings& record, WPARAM command) {
    const SwitchCommand* row = FindSwitch(command);
    if (row == NULL) return FALSE;
    BYTE& value = record.*(row->field);
    value = value == 0 ? 1 : 0;
    return TRUE;
}

TrayRetryStep NextTrayRetryStep(DWORD elapsed, BOOL showIcon, BOOL iconExists) {
    if (iconExists || !showIcon || elapsed > TRAY_RETRY_LIMIT_MS) return TRAY_RETRY_STOP;
    return TRAY_RETRY_ADD;
}
