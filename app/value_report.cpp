#include "app/value_report.h"

#include <shlwapi.h>

#include "app/caption.h"
#include "app/tray_icon.h"
#include "config/settings.h"
#include "config/value_check.h"
#include "platform/resource_text.h"
#include "platform/thread_start.h"
#include "res/resource.h"

// Every key the settings read fits: the table holds fewer.
enum { UNREADABLE_CAPACITY = 40, REPORT_BOX_CAPACITY = 4096 };

static UnreadableValue unreadable[UNREADABLE_CAPACITY];  // main thread only
static INT unreadableCount;                               // main thread only

// Written by the main thread before the box's thread starts, and read only
// by that thread afterwards.
static WCHAR boxText[REPORT_BOX_CAPACITY];

void NoteUnreadableValues() {
    WCHAR path[MAX_PATH];
    unreadableCount = IniPath(path) ? FindUnreadableValues(path, unreadable, UNREADABLE_CAPACITY)
                                    : 0;
}

// The lead names the file by its own name, which follows the program's.
static void ComposeReport(WCHAR* text, INT capacity) {
    WCHAR path[MAX_PATH];
    IniPath(path);
    WCHAR format[256];
    LoadResourceText(IDS_UNREADABLE_LEAD, format);
    WCHAR lead[1024];  // wsprintfW's most
    wsprintfW(lead, format, PathFindFileNameW(path));
    ComposeUnreadableReport(lead, unreadable, unreadableCount, text, capacity);
}

static unsigned __stdcall ReportBoxThread(void*) {
    MessageBoxW(NULL, boxText, caption, MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
    return 0;
}

void ReportUnreadableValues(HWND window) {
    if (unreadableCount == 0) return;
    WCHAR title[64];
    LoadResourceText(IDS_UNREADABLE_TITLE, title);
    WCHAR text[TRAY_BALLOON_TEXT_CAPACITY];
    ComposeReport(text, TRAY_BALLOON_TEXT_CAPACITY);
    // An icon the shell has not taken yet (at logon) shows no balloon: the
    // box says it instead.
    if (!settings.showIcon || !ShowTrayBalloon(window, title, text)) {
        ComposeReport(boxText, REPORT_BOX_CAPACITY);
        StartWorkerThread(ReportBoxThread, NULL);
    }
    unreadableCount = 0;
}
