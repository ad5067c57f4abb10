/*
 * Keeps the tray menu's layout as a flat table of rows, in which submenu rows open and close
 * nested groups, and maps each switch command to a byte of the settings record through a table of
 * member pointers. TrayItemState and InvertSwitch both look commands up in that table, so a
 * command that is not in it shows no tick of its own and flips nothing. Whether to retry adding a
 * refused tray icon depends only on the elapsed time, the showIcon switch and whether the icon
 * exists.
 */
#include "app/tray_logic.h"

#include "res/resource.h"

// Each TRAY_SUBMENU row needs a later TRAY_SUBMENU_END row: the rows between them fill the
// submenu, and the submenu is attached where the END row stands.
const TrayMenuRow trayMenuRows[] = {
    {TRAY_ITEM, IDM_FIX_CLICK, IDS_FIX_CLICK},
    {TRAY_ITEM, IDM_FIX_RELEASE, IDS_FIX_RELEASE},
    {TRAY_ITEM, IDM_FIX_SCROLL, IDS_FIX_SCROLL},
    {TRAY_SUBMENU, 0, IDS_DEVICE_MENU},
    {TRAY_ITEM, IDM_DEVICE_LEFT, IDS_DEVICE_LEFT},
    {TRAY_ITEM, IDM_DEVICE_RIGHT, IDS_DEVICE_RIGHT},
    {TRAY_ITEM, IDM_DEVICE_MIDDLE, IDS_DEVICE_MIDDLE},
    {TRAY_SUBMENU_END, 0, 0},
    {TRAY_SEPARATOR, 0, 0},
    {TRAY_ITEM, IDM_WHEEL_PASSTHROUGH, IDS_WHEEL_PASSTHROUGH},
    {TRAY_ITEM, IDM_VOLUME_CONTROL, IDS_VOLUME_CONTROL},
    {TRAY_ITEM, IDM_MOUSE_GESTURE, IDS_MOUSE_GESTURE},
    {TRAY_ITEM, IDM_FULL_SCREEN_ASIDE, IDS_FULL_SCREEN_ASIDE},
    {TRAY_SEPARATOR, 0, 0},
    {TRAY_SUBMENU, 0, IDS_SETTINGS_MENU},
    {TRAY_ITEM, IDM_OPTIONS, IDS_MENU_OPTIONS},
    {TRAY_ITEM, IDM_EDIT_CONFIG, IDS_EDIT_CONFIG},
    {TRAY_ITEM, IDM_GESTURE_BINDINGS, IDS_MENU_GESTURE_BINDINGS},
    {TRAY_SEPARATOR, 0, 0},
    {TRAY_ITEM, IDM_HIDE_ICON, IDS_HIDE_ICON},
    {TRAY_ITEM, IDM_AUTOSTART, IDS_AUTOSTART},
    {TRAY_SUBMENU_END, 0, 0},
    {TRAY_ITEM, IDM_HELP, IDS_HELP},
    {TRAY_ITEM, IDM_EXIT, IDS_EXIT},
};
const int trayMenuRowCount = ARRAYSIZE(trayMenuRows);

namespace {

struct SwitchCommand {
    UINT id;
    BYTE Settings::*field;
};

// IDM_HIDE_ICON flips showIcon, so its tick is the inverse of that byte, and choosing it clears
// showIcon when it is set.
const SwitchCommand switchCommands[] = {
    {IDM_FIX_CLICK, &Settings::fixClick},
    {IDM_FIX_RELEASE, &Settings::fixRelease},
    {IDM_FIX_SCROLL, &Settings::fixScroll},
    {IDM_DEVICE_LEFT, &Settings::deviceLeft},
    {IDM_DEVICE_RIGHT, &Settings::deviceRight},
    {IDM_DEVICE_MIDDLE, &Settings::deviceMiddle},
    {IDM_WHEEL_PASSTHROUGH, &Settings::wheelPassthrough},
    {IDM_VOLUME_CONTROL, &Settings::volumeControl},
    {IDM_MOUSE_GESTURE, &Settings::mouseGesture},
    {IDM_FULL_SCREEN_ASIDE, &Settings::fullScreenAside},
    {IDM_HIDE_ICON, &Settings::showIcon},
};

// The first row whose id equals the whole wParam wins. A wParam with bits above any identifier
// never matches, so it yields NULL.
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

// The autostart tick comes from the flag passed in, not from the record.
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
    if (IsButtonFilterItem(id) && !record.deviceLeft && !record.deviceRight && !record.deviceMiddle)
        state |= MF_GRAYED;
    return state;
}

BOOL InvertSwitch(Settings& record, WPARAM command) {
    const SwitchCommand* row = FindSwitch(command);
    if (row == NULL) return FALSE;
    BYTE& value = record.*(row->field);
    // Any nonzero byte, such as 2, becomes 0, so after one flip the switch holds only 0 or 1.
    value = value == 0 ? 1 : 0;
    return TRUE;
}

void FormatFilterCounts(const WCHAR* format, const FilterCounts& counts,
                        WCHAR (&line)[FILTER_COUNTS_CAPACITY]) {
    // user32's formatter: three numbers of ten digits at most fit the line,
    // whose longest format is some 50 characters.
    wsprintfW(line, format, counts.clicks, counts.releases, counts.wheel);
}

TrayRetryStep NextTrayRetryStep(DWORD elapsed, BOOL showIcon, BOOL iconExists) {
    // An elapsed time of 60000 still adds; 60001 stops.
    if (iconExists || !showIcon || elapsed > TRAY_RETRY_LIMIT_MS) return TRAY_RETRY_STOP;
    return TRAY_RETRY_ADD;
}
