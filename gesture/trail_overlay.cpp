#include "gesture/trail_overlay.h"

#include <commctrl.h>
#include <gdiplus.h>
#include <stddef.h>

#include "config/settings.h"
#include "gesture/gesture_actions.h"
#include "gesture/gesture_tracker.h"
#include "gesture/trail_logic.h"
#include "platform/debug_print.h"
#include "platform/display.h"
#include "platform/os_version.h"
#include "platform/process_name.h"
#include "platform/resource_text.h"
#include "platform/thread_start.h"
#include "platform/window_ops.h"
#include "res/resource.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

volatile LONG overlayFree = 1;
BYTE overlayReady;
DWORD overlayOpenTick;

// Created when an overlay initialises, released when it closes.
HWND hintWindow;
HFONT hintFont;

// The open overlay's window: written by the overlay's thread once the
// window is ready and again as it closes, read by the hook, which only
// posts to it.
static HWND volatile overlayWindow;

// The number of the gesture whose trail the running overlay thread draws:
// written by that thread as it takes overlayFree, read by overlay threads
// that start meanwhile.
static volatile LONG overlayGesture;

// The overlay's own copy of the trail: the points are copied out under the
// tracker's lock and drawn without it, so the hook never waits for drawing.
// Only the one overlay thread uses it.
static POINT paintPoints[TRAIL_CAPACITY];

// Overlay thread only: the screen rectangle the open overlay covers.
static RECT overlayRect;

// Overlay thread only: the arrows the hint names an action for, and the
// executable of the program under the press, read once per overlay.
static WCHAR hintArrows[GESTURE_TEXT_CAPACITY];
static WCHAR hintExeName[MAX_PATH];
static BYTE hintExeRead;

// The tool record up to lpReserved, the size comctl32 6 expects: 48 bytes
// for a 32-bit program, 72 for a 64-bit one.
static const UINT HINT_TOOL_SIZE = offsetof(TOOLINFOW, lpReserved) + sizeof(void*);
static_assert(sizeof(void*) != 4 || HINT_TOOL_SIZE == 48, "tool record size");

static_assert(SmoothingModeAntiAlias == 4, "anti-aliased smoothing");

// How often a starting overlay thread looks whether the last one is gone.
enum { OVERLAY_RETRY_MS = 5 };

void StartTrailOverlay(DWORD gesture) {
    HandThreadStart(TrailOverlayThread, reinterpret_cast<void*>(static_cast<ULONG_PTR>(gesture)));
}

void ShowTrailOverlay() {
    HWND overlay = overlayWindow;
    if (overlay == NULL) return;
    InvalidateRect(overlay, NULL, FALSE);
    // The overlay belongs to another thread: ShowWindow would wait for it.
    // Never activated: the window being worked in keeps the focus.
    ShowWindowAsync(overlay, SW_SHOWNA);
}

void CloseTrailOverlay() {
    HWND overlay = overlayWindow;
    if (overlay != NULL) PostMessageW(overlay, WM_CLOSE, 1, 0);
}

HWND TrailOverlayWindow() { return overlayWindow; }

// Takes the one overlay for `gesture`.  The hook never waits for an
// overlay to close, so the overlay of the gesture before may still be
// there when the next press starts this thread; that one is on its way
// out (its gesture's end asked it to close, or its next tick finds the
// gesture over), and this thread waits for it, so that a quick next
// gesture still gets a trail of its own.  It gives up when its gesture is
// over first, when an overlay already draws it, or after the longest life
// of an overlay.
static BOOL TakeOverlay(DWORD gesture) {
    DWORD start = GetTickCount();
    while (InterlockedExchange(&overlayFree, 0) == 0) {
        if (static_cast<DWORD>(overlayGesture) == gesture || !IsTrailOf(gesture) ||
            GetTickCount() - start > OVERLAY_LIFE_MS)
            return FALSE;
        Sleep(OVERLAY_RETRY_MS);
    }
    if (!IsTrailOf(gesture)) {
        InterlockedExchange(&overlayFree, 1);
        return FALSE;
    }
    InterlockedExchange(&overlayGesture, static_cast<LONG>(gesture));
    return TRUE;
}

unsigned __stdcall TrailOverlayThread(void* gesture) {
    if (!TakeOverlay(static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(gesture)))) return 0;
    DebugPrint("Mouse\n", 0);
    RunQuietDialog(IDD_TRAIL_OVERLAY, TrailOverlayProc);
    SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1),
                             static_cast<SIZE_T>(-1));
    InterlockedExchange(&overlayFree, 1);
    return 0;
}

static HFONT CreateHintFont() {
    HDC screen = GetDC(NULL);
    INT logPixelsY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(NULL, screen);
    return CreateFontW(HintFontHeight(logPixelsY), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, HintFontFace(OsMajorVersion()));
}

// The hint shows while the pointer rests on the overlay; the tooltip
// subclasses the overlay to see its mouse messages.
static void AddHint(HWND overlay) {
    InitCommonControls();
    hintWindow = CreateWindowExW(0, TOOLTIPS_CLASSW, NULL, TTS_ALWAYSTIP, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, overlay, NULL,
                                 GetModuleHandleW(NULL), NULL);
    TOOLINFOW tool = {};
    tool.cbSize = HINT_TOOL_SIZE;
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = overlay;
    tool.uId = 0;
    GetClientRect(overlay, &tool.rect);
    tool.hinst = NULL;
    WCHAR hint[128];  // the tooltip keeps a copy
    LoadResourceText(IDS_TRAIL_HINT, hint);
    tool.lpszText = hint;
    tool.lParam = 0;
    hintFont = CreateHintFont();
    hintArrows[0] = L'\0';
    hintExeRead = 0;
    if (hintWindow == NULL) return;
    SendMessageW(hintWindow, WM_SETFONT, reinterpret_cast<WPARAM>(hintFont), FALSE);
    SendMessageW(hintWindow, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// The tooltip goes before its font, so it never draws with a deleted one.
static void RemoveHint() {
    if (hintWindow != NULL) DestroyWindow(hintWindow);
    hintWindow = NULL;
    if (hintFont != NULL) DeleteObject(hintFont);
    hintFont = NULL;
}

// The hint names the action of the arrows drawn so far, for the program
// under the press, once they change: the lookup reads the INI file, which
// is why it runs here, on the overlay's thread, and never in the hook.
static void UpdateHint(HWND overlay) {
    WCHAR arrows[GESTURE_TEXT_CAPACITY];
    HWND pressTarget = NULL;
    if (hintWindow == NULL ||
        !CopyTrailArrows(static_cast<DWORD>(overlayGesture), arrows, &pressTarget) ||
        arrows[0] == L'\0' || lstrcmpW(arrows, hintArrows) == 0)
        return;
    lstrcpyW(hintArrows, arrows);
    if (!hintExeRead) {
        hintExeRead = 1;
        hintExeName[0] = L'\0';
        if (pressTarget != NULL && !GetWindowExeName(TopLevelWindow(pressTarget), hintExeName))
            hintExeName[0] = L'\0';
    }
    WCHAR iniPath[MAX_PATH], name[BINDING_NAME_CAPACITY] = L"";
    if (IniPath(iniPath)) NameBinding(arrows, hintExeName, iniPath, name);
    if (name[0] == L'\0') LoadResourceText(IDS_TRAIL_HINT_NONE, name);
    WCHAR format[32], hint[GESTURE_TEXT_CAPACITY + BINDING_NAME_CAPACITY + 32];
    LoadResourceText(IDS_TRAIL_HINT_ACTION, format);
    wsprintfW(hint, format, arrows, name);
    TOOLINFOW tool = {};
    tool.cbSize = HINT_TOOL_SIZE;
    tool.hwnd = overlay;
    tool.uId = 0;
    tool.lpszText = hint;  // the tooltip keeps a copy
    SendMessageW(hintWindow, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

// Covers the virtual screen, every monitor of the desk; the hint's tool
// covers it with it.
static void SpanScreen(HWND overlay, UINT flags) {
    MonitorGeometry monitors[MONITOR_LIST_CAPACITY];
    INT count = ListMonitors(monitors, MONITOR_LIST_CAPACITY);
    overlayRect = OverlayRect(displayPlatform.virtualScreen(), monitors, count);
    SetWindowPos(overlay, HWND_TOPMOST, overlayRect.left, overlayRect.top,
                 overlayRect.right - overlayRect.left, overlayRect.bottom - overlayRect.top,
                 flags | SWP_NOACTIVATE);
    if (hintWindow == NULL) return;
    TOOLINFOW tool = {};
    tool.cbSize = HINT_TOOL_SIZE;
    tool.hwnd = overlay;
    tool.uId = 0;
    GetClientRect(overlay, &tool.rect);
    SendMessageW(hintWindow, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
}

static INT_PTR InitOverlay(HWND overlay) {
    // Not transparent to the mouse, so that the hint sees the pointer rest.
    ChangeExStyle(overlay, WS_EX_TRANSPARENT, 0);
    ChangeExStyle(overlay, 0, WS_EX_LAYERED);
    SpanScreen(overlay, SWP_SHOWWINDOW);
    // Opaque, but with the colour key in force: the background each repaint
    // lays down is a hole, and only the trail covers the screen.
    SetLayeredWindowAttributes(overlay, TRAIL_KEY_COLOUR, 255, LWA_COLORKEY | LWA_ALPHA);
    // Hidden until the tracker shows it, without activation, for its first
    // point; with the colour key in force only the trail is seen of it.
    ShowWindow(overlay, SW_HIDE);
    AddHint(overlay);
    overlayReady = 1;
    overlayOpenTick = GetTickCount();
    SetTimer(overlay, TRAIL_OVERLAY_TIMER, OVERLAY_TICK_MS, NULL);
    // Known to the hook once it is ready.  Its gesture may have ended while
    // it opened, with a close posted to no window: it then closes at once.
    // Points that came before it was known show without waiting for the
    // next one.
    overlayWindow = overlay;
    DWORD gesture = static_cast<DWORD>(overlayGesture);
    if (!IsTrailOf(gesture))
        PostMessageW(overlay, WM_CLOSE, 1, 0);
    else if (CopyTrailPoints(gesture, paintPoints, TRAIL_CAPACITY) > 1)
        ShowWindow(overlay, SW_SHOWNA);
    return FALSE;
}

// Joins the points with the green pen, as wide as the DPI of the gesture's
// monitor asks, from the newest pair back to the press point.  A failure
// of the graphics library draws nothing.
static void DrawTrail(HDC dc, const POINT* points, INT count, UINT dpi) {
    GpGraphics* graphics = NULL;
    if (GdipCreateFromHDC(dc, &graphics) != Ok) return;
    GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias);
    GpPen* pen = NULL;
    if (GdipCreatePen1(TRAIL_ARGB, TrailPenWidth(dpi), UnitWorld, &pen) == Ok) {
        for (INT i = count - 1; i >= 1; --i) {
            GdipDrawLineI(graphics, pen, points[i].x, points[i].y, points[i - 1].x,
                          points[i - 1].y);
        }
        GdipDeletePen(pen);
    }
    GdipDeleteGraphics(graphics);
}

// Draws the whole trail afresh over the key colour, so whatever the last
// repaint drew (a trail since emptied) goes too.
static INT_PTR PaintTrail(HWND overlay) {
    if (!overlayReady) return FALSE;  // one repaint at a time
    overlayReady = 0;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(overlay, &paint);
    if (dc != NULL) {
        SetDCBrushColor(dc, TRAIL_KEY_COLOUR);
        FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        // Screen points, measured from the virtual screen's corner; none
        // once the trail is another gesture's.
        DWORD gesture = static_cast<DWORD>(overlayGesture);
        INT count = CopyTrailPoints(gesture, paintPoints, TRAIL_CAPACITY);
        for (INT i = 0; i < count; ++i) paintPoints[i] = ToWindowPoint(paintPoints[i], overlayRect);
        DrawTrail(dc, paintPoints, count, ResolveDpi(gestureState.dpi, 0));
    }
    EndPaint(overlay, &paint);
    RaiseAboveTopmost(overlay);
    overlayReady = 1;
    // Handled: the default processing would begin and end a paint of its
    // own and so validate, undrawn, the points the hook added meanwhile.
    return TRUE;
}

// Another arrangement of monitors or another scale: the overlay spans the
// new virtual screen.  The rectangle WM_DPICHANGED suggests fits a window
// on one monitor, not one over all of them, and is not taken.
static INT_PTR OnDisplayChange(HWND overlay) {
    SpanScreen(overlay, 0);
    InvalidateRect(overlay, NULL, FALSE);
    return TRUE;
}

// Runs on the overlay's thread, for a post of the hook or a tick of its own
// timer: nobody waits for it, and it waits for nobody.
static void CloseOverlay(HWND overlay) {
    overlayWindow = NULL;
    RemoveHint();
    EndQuietDialog(overlay);
}

// The overlay goes when its time is up, and when its gesture is over
// though no close reached it; while it stays, its hint follows the arrows.
static void CheckOverlayLife(HWND overlay) {
    if (OverlayExpired(overlayOpenTick, GetTickCount()) ||
        !IsTrailOf(static_cast<DWORD>(overlayGesture)))
        CloseOverlay(overlay);
    else
        UpdateHint(overlay);
}

INT_PTR CALLBACK TrailOverlayProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: return InitOverlay(dialog);
    case WM_PAINT: return PaintTrail(dialog);
    case WM_TIMER: CheckOverlayLife(dialog); return FALSE;
    case WM_CTLCOLORDLG: return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
    case WM_CLOSE: CloseOverlay(dialog); return FALSE;
    case WM_DISPLAYCHANGE:
    case WM_DPICHANGED: return OnDisplayChange(dialog);
    }
    return FALSE;
}
