#include "volume/volume_osd.h"

#include <process.h>

#include "platform/debug_print.h"
#include "platform/display.h"
#include "platform/thread_start.h"
#include "platform/window_ops.h"
#include "res/resource.h"
#include "volume/volume_platform.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

VolumeOsdState volumeOsdState = {1, {OSD_START_OPACITY, 0, 0, 0}, 0, 0, BASE_DPI, {}, NULL,
                                 {NULL, NULL, NULL}, {NULL, NULL, NULL}, {}, 0, NULL};

void StartVolumeOsd() {
    // An open indicator follows the volume by itself: a thread started now
    // would only end again.  The flag is only read here; the thread takes
    // it in one atomic step, since two starts may both find it free.
    if (volumeOsdState.osdFree == 0) return;
    StartWorkerThread(VolumeOsdThread, NULL);
}

unsigned __stdcall VolumeOsdThread(void*) {
    if (InterlockedExchange(&volumeOsdState.osdFree, 0) == 0) return 0;
    DebugPrint("OSD\n", 0);
    RunQuietDialog(IDD_VOLUME_OSD, VolumeOsdProc);
    SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
    InterlockedExchange(&volumeOsdState.osdFree, 1);
    return 0;
}

BOOL LoadPngResource(WORD id, GpImage*& image) {
    image = NULL;
    HMODULE module = GetModuleHandleW(NULL);
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), L"PNG");
    // A resource of the running module needs no release.
    HGLOBAL loaded = resource != NULL ? LoadResource(module, resource) : NULL;
    const void* bytes = loaded != NULL ? LockResource(loaded) : NULL;
    return bytes != NULL && DecodePng(bytes, SizeofResource(module, resource), image);
}

BOOL DecodePng(const void* bytes, DWORD size, GpImage*& image) {
    image = NULL;
    // A stream of its own: the graphics library may read it again while
    // the image lives, and the stream frees the block with its last
    // reference.  Each step runs only when the one before it succeeded, and
    // the end releases what was obtained, in reverse order.
    HGLOBAL block = size != 0 ? GlobalAlloc(GMEM_MOVEABLE, size) : NULL;
    void* copy = block != NULL ? GlobalLock(block) : NULL;
    if (copy != NULL) {
        CopyMemory(copy, bytes, size);
        GlobalUnlock(block);
    }
    IStream* stream = NULL;
    if (copy != NULL && FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) stream = NULL;
    if (stream != NULL && GdipLoadImageFromStream(stream, &image) != Ok) image = NULL;
    if (stream != NULL)
        stream->Release();  // the image keeps its own reference
    else if (block != NULL)
        GlobalFree(block);
    return image != NULL;
}

BOOL LoadOsdImages(OsdImages& images, BOOL large) {
    LoadPngResource(large ? IDP_VOLUME_WAVES_LARGE : IDP_VOLUME_WAVES, images.waves);
    LoadPngResource(large ? IDP_VOLUME_MUTE_LARGE : IDP_VOLUME_MUTE, images.mute);
    LoadPngResource(large ? IDP_VOLUME_SEGMENT_LARGE : IDP_VOLUME_SEGMENT, images.segment);
    return images.waves != NULL && images.mute != NULL && images.segment != NULL;
}

static void FreeImage(GpImage*& image) {
    if (image != NULL) GdipDisposeImage(image);
    image = NULL;
}

void FreeOsdImages(OsdImages& images) {
    FreeImage(images.waves);
    FreeImage(images.mute);
    FreeImage(images.segment);
}

// Draws `image` into the `width` x `height` box at (x, y).  At its own
// size it lands pixel for pixel; at any other, resampled with high-quality
// interpolation, pixel centres mapped onto pixel centres.
static void DrawInBox(GpGraphics* graphics, GpImage* image, INT x, INT y, INT width, INT height) {
    if (image == NULL) return;
    UINT w = 0, h = 0;
    GdipGetImageWidth(image, &w);
    GdipGetImageHeight(image, &h);
    BOOL ownSize = static_cast<INT>(w) == width && static_cast<INT>(h) == height;
    GdipSetInterpolationMode(graphics, ownSize ? InterpolationModeNearestNeighbor
                                               : InterpolationModeHighQualityBicubic);
    GdipSetPixelOffsetMode(graphics, ownSize ? PixelOffsetModeNone : PixelOffsetModeHalf);
    GdipDrawImageRectI(graphics, image, x, y, width, height);
}

void ComposeVolumeFrame(GpBitmap* canvas, const OsdImages& images, const OsdLayout& layout,
                        INT volume) {
    GpGraphics* graphics = NULL;
    if (canvas == NULL || GdipGetImageGraphicsContext(canvas, &graphics) != Ok) return;
    GdipGraphicsClear(graphics, 0x00000000);
    const RECT& panel = layout.panel;
    DrawInBox(graphics, volume != 0 ? images.waves : images.mute, panel.left, panel.top,
              panel.right - panel.left, panel.bottom - panel.top);
    INT segments = LevelSegments(volume);
    for (INT k = 0; k < segments; ++k)
        DrawInBox(graphics, images.segment, layout.segmentLeft[k], layout.segmentTop,
                  layout.segmentWidth, layout.segmentHeight);
    GdipDeleteGraphics(graphics);
}

// Hands the kept surface to the window with the constant alpha `alpha`.
// `screen` is the device context for palette matching; NULL takes the
// default palette.
static void HandOverSurface(HWND window, HDC screen, BYTE alpha) {
    VolumeOsdState& osd = volumeOsdState;
    if (osd.surface.dc == NULL) return;
    SIZE size = {osd.width, osd.height};
    POINT source = {0, 0};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
    UpdateLayeredWindow(window, screen, NULL, &size, osd.surface.dc, &source, 0, &blend, ULW_ALPHA);
    // Back on top of the topmost windows with every frame.
    RaiseAboveTopmost(window);
}

void FreeOsdSurface(OsdSurface& surface) {
    if (surface.dc != NULL) {
        SelectObject(surface.dc, surface.previous);
        DeleteDC(surface.dc);
    }
    if (surface.bitmap != NULL) DeleteObject(surface.bitmap);
    surface.dc = NULL;
    surface.bitmap = NULL;
    surface.previous = NULL;
}

void PresentVolumeOsd(HWND window, BYTE alpha) {
    VolumeOsdState& osd = volumeOsdState;
    if (osd.canvas == NULL) return;
    FreeOsdSurface(osd.surface);
    HDC screen = GetDC(window);
    osd.surface.dc = CreateCompatibleDC(screen);
    // Converted over a transparent background: premultiplied colours, as
    // per-pixel alpha blending takes them.
    GdipCreateHBITMAPFromBitmap(osd.canvas, &osd.surface.bitmap, 0x00000000);
    if (osd.surface.dc != NULL) osd.surface.previous = SelectObject(osd.surface.dc, osd.surface.bitmap);
    HandOverSurface(window, screen, alpha);
    ReleaseDC(window, screen);
}

void FadeVolumeOsd(HWND window, BYTE alpha) {
    // The picture converted last is handed over again as it is: nothing is
    // drawn, converted or allocated.  (The blend alone, with no source,
    // would do on Windows; Wine 8 then keeps the old constant alpha.)
    HandOverSurface(window, NULL, alpha);
}

// Takes the scale `dpi`: the layout, a canvas of its size and the images
// of its art.  The next repaint composes afresh.
static void TakeDpi(UINT dpi) {
    VolumeOsdState& osd = volumeOsdState;
    osd.dpi = dpi;
    osd.layout = OsdLayoutForDpi(dpi);
    osd.width = osd.height = osd.layout.size;
    if (osd.canvas != NULL) GdipDisposeImage(osd.canvas);
    osd.canvas = NULL;
    GdipCreateBitmapFromScan0(osd.width, osd.height, 0, PixelFormat32bppARGB, NULL, &osd.canvas);
    FreeOsdImages(osd.images);
    LoadOsdImages(osd.images, OsdUsesLargeArt(dpi));
    osd.shown.composed = FALSE;
}

// Puts the indicator on the monitor that holds `at`, sized for that
// monitor's DPI; shown, on top of the topmost windows, not activated.
static void PlaceOnMonitor(HWND dialog, POINT at) {
    VolumeOsdState& osd = volumeOsdState;
    MonitorGeometry monitors[MONITOR_LIST_CAPACITY];
    INT count = ListMonitors(monitors, MONITOR_LIST_CAPACITY);
    IndicatorPlace place = PlaceIndicator(monitors, count, at, GetSystemMetrics(SM_CYMAXIMIZED));
    if (place.dpi != osd.dpi || osd.canvas == NULL) TakeDpi(place.dpi);
    SetWindowPos(dialog, HWND_TOPMOST, place.window.left, place.window.top, osd.width, osd.height,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

static void OnInitDialog(HWND dialog) {
    VolumeOsdState& osd = volumeOsdState;
    osd.canvas = NULL;
    osd.shown.composed = FALSE;
    BeginOsdFade(osd.fade, volumePlatform.masterVolume(), volumePlatform.tickCount());
    ChangeExStyle(dialog, 0, WS_EX_TRANSPARENT);
    ChangeExStyle(dialog, 0, WS_EX_LAYERED);
    POINT pointer = {0, 0};
    GetCursorPos(&pointer);
    PlaceOnMonitor(dialog, pointer);
    ShowWindow(dialog, SW_SHOWNA);
    InvalidateRect(dialog, NULL, FALSE);
    SetTimer(dialog, OSD_FADE_TIMER, OSD_FADE_PERIOD_MS, NULL);
    osd.window = dialog;
    osd.paintReady = 1;
}

static void OnTimer(HWND dialog) {
    UINT action = OsdFadeTick(volumeOsdState.fade, volumePlatform.tickCount(),
                              volumePlatform.masterVolume());
    if (action & OSD_CLOSE)
        SendMessageW(dialog, WM_CLOSE, 1, 0);
    else if (action & OSD_REPAINT)
        InvalidateRect(dialog, NULL, FALSE);
}

static void OnPaint(HWND dialog) {
    VolumeOsdState& osd = volumeOsdState;
    PAINTSTRUCT ps;
    BeginPaint(dialog, &ps);
    // A repaint while another one runs, or before the window is set up,
    // only validates the window.
    if (osd.paintReady) {
        osd.paintReady = 0;
        // The frame shows a fresh reading, not the one the timer kept.  A
        // picture is composed only when it changes; the steps of a fade
        // hand over a new constant alpha alone.
        INT volume = volumePlatform.masterVolume();
        BYTE alpha = OsdAlpha(osd.fade.opacity);
        switch (PlanOsdFrame(osd.shown, volume, osd.dpi, alpha)) {
        case OSD_FRAME_COMPOSE:
            ComposeVolumeFrame(osd.canvas, osd.images, osd.layout, volume);
            PresentVolumeOsd(dialog, alpha);
            break;
        case OSD_FRAME_FADE: FadeVolumeOsd(dialog, alpha); break;
        }
        osd.paintReady = 1;
    }
    EndPaint(dialog, &ps);
}

// The desk changed (a monitor added, removed or rearranged, or another
// scale): the indicator stays on the monitor it is on, placed and sized
// afresh.  The rectangle WM_DPICHANGED suggests is not taken: it keeps the
// old position's offset, not the indicator's own place.
static INT_PTR OnDisplayChange(HWND dialog) {
    RECT rect;
    GetWindowRect(dialog, &rect);
    POINT centre = {rect.left + (rect.right - rect.left) / 2, rect.top + (rect.bottom - rect.top) / 2};
    PlaceOnMonitor(dialog, centre);
    InvalidateRect(dialog, NULL, FALSE);
    return TRUE;
}

static void OnClose(HWND dialog) {
    VolumeOsdState& osd = volumeOsdState;
    // Two closes in one tick free everything once.
    if (osd.canvas != NULL) GdipDisposeImage(osd.canvas);
    osd.canvas = NULL;
    FreeOsdSurface(osd.surface);
    FreeOsdImages(osd.images);
    KillTimer(dialog, OSD_FADE_TIMER);
    osd.window = NULL;
    EndQuietDialog(dialog);
}

INT_PTR CALLBACK VolumeOsdProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: OnInitDialog(dialog); break;
    case WM_TIMER: OnTimer(dialog); break;
    case WM_PAINT: OnPaint(dialog); break;
    case WM_CLOSE: OnClose(dialog); break;
    case WM_DISPLAYCHANGE:
    case WM_DPICHANGED: return OnDisplayChange(dialog);
    }
    return FALSE;
}
