// What the tray menu shows and what its commands change, as plain functions
// of the settings record, and the schedule of re-adding a refused tray icon.
#pragma once

#include <windows.h>

#include "config/settings.h"
#include "input/hook_filters.h"

enum TrayRowKind {
    TRAY_ITEM,           // a string item with a command identifier
    TRAY_SEPARATOR,
    TRAY_SUBMENU,        // opens a submenu: the rows up to TRAY_SUBMENU_END
    TRAY_SUBMENU_END,
};

struct TrayMenuRow {
    TrayRowKind kind;
    UINT id;             // TRAY_ITEM only
    UINT label;          // TRAY_ITEM and TRAY_SUBMENU: the text's string identifier
};

// The menu from top to bottom, the rows of each submenu nested in it.
extern const TrayMenuRow trayMenuRows[];
extern const int trayMenuRowCount;

// MF_CHECKED and MF_GRAYED for the item `id`.  The click and release
// filters are greyed while no button is chosen under "设备"; a greyed item
// still shows its tick.
UINT TrayItemState(UINT id, const Settings& record, BOOL autostartEnabled);

// Inverts the switch that the command `command` (the whole wParam) flips:
// 1 when it held 0, else 0.  FALSE, and nothing changed, for any other value.
BOOL InvertSwitch(Settings& record, WPARAM command);

enum { FILTER_COUNTS_CAPACITY = 128 };

// The menu's line of what the filters caught: `format` (the string table's,
// three %lu for presses, releases and wheel notches) filled in.
void FormatFilterCounts(const WCHAR* format, const FilterCounts& counts,
                        WCHAR (&line)[FILTER_COUNTS_CAPACITY]);

enum TrayRetryStep {
    TRAY_RETRY_ADD,    // try to add the icon now
    TRAY_RETRY_STOP,   // the icon is there, no longer wanted, or a minute is over
};

enum {
    TRAY_RETRY_PERIOD_MS = 2000,
    TRAY_RETRY_LIMIT_MS = 60000,
};

// What a retry tick does, `elapsed` milliseconds after the first refused
// add.  An icon that exists is never added again.
TrayRetryStep NextTrayRetryStep(DWORD elapsed, BOOL showIcon, BOOL iconExists);
