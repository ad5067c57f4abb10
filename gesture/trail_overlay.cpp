#include "gesture/trail_overlay.h"

#include <commctrl.h>
#include <gdiplus.h>
#include <process.h>
#include <stddef.h>

#include "config/debug_print.h"
#include "config/window_query.h"
#include "gesture/gesture_tracker.h"
#include "gesture/trail_logic.h"
#include "res/resource.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

volatile BYTE overlayFree = 1;
BYTE overlayReady;
DWORD overlayOpenTick;

// Created when an overlay initialises, released when it closes.
HWND hintWindow;
HFONT hintFont;

// The overlay's own copy of the trail: the points are copied out under the
// tracker's lock and drawn without it, so the hook never waits for drawing.
// Only the one overlay thread uses it.
static POINT paintPoints[TRAIL_CAPACITY];

// The tool record up to lpReserved, the size comctl32 6 expects: 48 bytes
// for a 32-bit program, 72 for a 64-bit one.
static const UINT HINT_TOOL_SIZE = offsetof(TOOLINFOW, lpReserved) + sizeof(void*);
static_assert(sizeof(void*) != 4 || HINT_TOOL_SIZE == 48, "tool record size");

static_assert(SmoothingModeAntiAlias == 4, "anti-aliased smoothing");

void StartTrailOverlay() {
    // A cheap look first spares a thread per press while an overlay is
    // open; the thread itself makes the decisive test.
    if (!overlayFree) return;
    HANDLE thread =
        reinterpret_cast<HANDLE>(_beginthreadex(NULL, 0, TrailOverlayThread, NULL, 0, NULL));
    if (thread != NULL) CloseHandle(thread);
}

unsigned __stdcall TrailOverlayThread(void*) {
    if (!__atomic_exchange_n(&overlayFree, 0, __ATOMIC_SEQ_CST)) return 0;
    DebugPrint("Mouse\n", 0);
    DialogBoxParamW(GetModuleHandleW(NULL), MAKEINTRESOURCEW(IDD_TRAIL_OVERLAY), NULL,
                    TrailOverlayProc, 0);
    SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1),
                             static_cast<SIZE_T>(-1));
    __atomic_store_n(&overlayFree, 1, __ATOMIC_SEQ_CST);
    return 0;
}

static HFONT CreateHintFont() {
    HDC screen = GetDC(NULL);
    INT logPixelsY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(NULL, screen);
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExW(&version);
    return CreateFontW(HintFontHeight(logPixelsY), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, HintFontFace(version.dwMajorVersion));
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
    WCHAR hint[128] = L"";  // the tooltip keeps a copy
    LoadStringW(GetModuleHandleW(NULL), IDS_TRAIL_HINT, hint, ARRAYSIZE(hint));
    tool.lpszText = hint;
    tool.lParam = 0;
    hintFont = CreateHintFont();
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

static INT_PTR InitOverlay(HWND overlay) {
    gestureState.overlayWindow = overlay;
    // Not transparent to the mouse, so that the hint sees the pointer rest.
    ChangeExStyle(overlay, WS_EX_TRANSPARENT, 0);
    ChangeExStyle(overlay, 0, WS_EX_LAYERED);
    SetWindowPos(overlay, HWND_TOPMOST, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                 GetSystemMetrics(SM_CYSCREEN), SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // Opaque, but with the colour key in force: the background each repaint
    // lays down is a hole, and only the trail covers the screen.
    SetLayeredWindowAttributes(overlay, TRAIL_KEY_COLOUR, 255, LWA_COLORKEY | LWA_ALPHA);
    // Hidden for now.  The modal loop shows it again when it first runs out
    // of messages, as it does every dialog box; with the colour key in
    // force only the trail is ever seen of it.
    ShowWindow(overlay, SW_HIDE);
    AddHint(overlay);
    overlayReady = 1;
    overlayOpenTick = GetTickCount();
    SetTimer(overlay, TRAIL_OVERLAY_TIMER, OVERLAY_TICK_MS, NULL);
    return FALSE;
}

// Joins the points with the green pen, from the newest pair back to the
// press point.  A failure of the graphics library draws nothing.
static void DrawTrail(HDC dc, const POINT* points, INT count) {
    GpGraphics* graphics = NULL;
    if (GdipCreateFromHDC(dc, &graphics) != Ok) return;
    GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias);
    GpPen* pen = NULL;
    if (GdipCreatePen1(TRAIL_ARGB, TRAIL_WIDTH, UnitWorld, &pen) == Ok) {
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
        DrawTrail(dc, paintPoints, CopyTrailPoints(paintPoints, TRAIL_CAPACITY));
    }
    EndPaint(overlay, &paint);
    RaiseAboveTopmost(overlay);
    overlayReady = 1;
    // Handled: the default processing would begin and end a paint of its
    // own and so validate, undrawn, the points the hook added meanwhile.
    return TRUE;
}

static void CheckOverlayLife(HWND overlay) {
    if (OverlayExpired(overlayOpenTick, GetTickCount())) SendMessageW(overlay, WM_CLOSE, 1, 0);
}

// Runs while the tracker waits in SendMessage for it: it takes only the
// trail's lock, which the main thread never holds while it waits here.
static void CloseOverlay(HWND overlay, WPARAM result) {
    EmptyTrailPoints();
    gestureState.overlayWindow = NULL;
    RemoveHint();
    EndDialog(overlay, static_cast<INT_PTR>(result));
}

INT_PTR CALLBACK TrailOverlayProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: return InitOverlay(dialog);
    case WM_PAINT: return PaintTrail(dialog);
    case WM_TIMER: CheckOverlayLife(dialog); return FALSE;
    case WM_CTLCOLORDLG: return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
    case WM_CLOSE: CloseOverlay(dialog, wParam); return FALSE;
    }
    return FALSE;
}
