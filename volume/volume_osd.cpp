#include "volume/volume_osd.h"

#include <process.h>

#include "config/debug_print.h"
#include "config/window_query.h"
#include "res/resource.h"
#include "volume/volume_platform.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

VolumeOsdState volumeOsdState = {1, {OSD_START_OPACITY, 0, 0, 0}, 0, 0, NULL, {NULL, NULL, NULL}, 0,
                                 NULL};

void StartVolumeOsd() {
    // The thread tests the free flag itself, so a start is only a thread
    // start: the hook never waits for the indicator.
    HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(NULL, 0, VolumeOsdThread, NULL, 0, NULL));
    if (thread != NULL) CloseHandle(thread);
}

unsigned __stdcall VolumeOsdThread(void*) {
    if (InterlockedExchange(&volumeOsdState.osdFree, 0) == 0) return 0;
    DebugPrint("OSD\n", 0);
    DialogBoxParamW(GetModuleHandleW(NULL), MAKEINTRESOURCEW(IDD_VOLUME_OSD), NULL, VolumeOsdProc, 0);
    SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
    InterlockedExchange(&volumeOsdState.osdFree, 1);
    return 0;
}

BOOL LoadPngResource(WORD id, GpImage*& image) {
    image = NULL;
    HMODULE module = GetModuleHandleW(NULL);
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), L"PNG");
    if (resource == NULL) return FALSE;
    DWORD size = SizeofResource(module, resource);
    HGLOBAL loaded = LoadResource(module, resource);
    const void* bytes = loaded != NULL ? LockResource(loaded) : NULL;
    if (bytes == NULL || size == 0) return FALSE;
    // A stream of its own: the graphics library may read it again while
    // the image lives, and the stream frees the block with its last
    // reference.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (block == NULL) return FALSE;
    void* copy = GlobalLock(block);
    if (copy == NULL) {
        GlobalFree(block);
        return FALSE;
    }
    CopyMemory(copy, bytes, size);
    GlobalUnlock(block);
    IStream* stream = NULL;
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
        GlobalFree(block);
        return FALSE;
    }
    GdipLoadImageFromStream(stream, &image);
    stream->Release();
    return TRUE;
}

BOOL LoadOsdImages(OsdImages& images) {
    LoadPngResource(IDP_VOLUME_WAVES, images.waves);
    LoadPngResource(IDP_VOLUME_MUTE, images.mute);
    LoadPngResource(IDP_VOLUME_SEGMENT, images.segment);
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

// Draws `image` at its own size with its top-left corner at (x, y).
static void DrawAtOwnSize(GpGraphics* graphics, GpImage* image, INT x, INT y) {
    if (image == NULL) return;
    UINT w = 0, h = 0;
    GdipGetImageWidth(image, &w);
    GdipGetImageHeight(image, &h);
    GdipDrawImageRectI(graphics, image, x, y, static_cast<INT>(w), static_cast<INT>(h));
}

void ComposeVolumeFrame(GpBitmap* canvas, const OsdImages& images, INT volume) {
    GpGraphics* graphics = NULL;
    if (canvas == NULL || GdipGetImageGraphicsContext(canvas, &graphics) != Ok) return;
    GdipGraphicsClear(graphics, 0x00000000);
    DrawAtOwnSize(graphics, volume != 0 ? images.waves : images.mute, OSD_PANEL_X, OSD_PANEL_Y);
    INT segments = LevelSegments(volume);
    for (INT k = 0; k < segments; ++k)
        DrawAtOwnSize(graphics, images.segment, OSD_SEGMENT_X + OSD_SEGMENT_STEP * k, OSD_SEGMENT_Y);
    GdipDeleteGraphics(graphics);
}

void PresentVolumeOsd(HWND window, BYTE alpha) {
    VolumeOsdState& osd = volumeOsdState;
    if (osd.canvas == NULL) return;
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    // Converted over a transparent background: premultiplied colours, as
    // per-pixel alpha blending takes them.
    HBITMAP bitmap = NULL;
    GdipCreateHBITMAPFromBitmap(osd.canvas, &bitmap, 0x00000000);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    SIZE size = {osd.width, osd.height};
    POINT source = {0, 0};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
    UpdateLayeredWindow(window, screen, NULL, &size, memory, &source, 0, &blend, ULW_ALPHA);
    // Back on top of the topmost windows with every frame.
    RaiseAboveTopmost(window);
    ReleaseDC(window, screen);
    SelectObject(memory, previous);
    DeleteDC(memory);
    if (bitmap != NULL) DeleteObject(bitmap);
}

static void OnInitDialog(HWND dialog) {
    VolumeOsdState& osd = volumeOsdState;
    osd.width = osd.height = OSD_SIZE;
    osd.canvas = NULL;
    GdipCreateBitmapFromScan0(osd.width, osd.height, 0, PixelFormat32bppARGB, NULL, &osd.canvas);
    LoadOsdImages(osd.images);
    BeginOsdFade(osd.fade, volumePlatform.masterVolume(), volumePlatform.tickCount());
    ChangeExStyle(dialog, 0, WS_EX_TRANSPARENT);
    ChangeExStyle(dialog, 0, WS_EX_LAYERED);
    POINT origin = IndicatorOrigin(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYMAXIMIZED),
                                   osd.width, osd.height);
    SetWindowPos(dialog, HWND_TOPMOST, origin.x, origin.y, osd.width, osd.height,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    ShowWindow(dialog, SW_SHOW);
    InvalidateRect(dialog, NULL, FALSE);
    SetTimer(dialog, OSD_FADE_TIMER, 40, NULL);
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
        // The frame shows a fresh reading, not the one the timer kept.
        ComposeVolumeFrame(osd.canvas, osd.images, volumePlatform.masterVolume());
        PresentVolumeOsd(dialog, OsdAlpha(osd.fade.opacity));
        osd.paintReady = 1;
    }
    EndPaint(dialog, &ps);
}

static void OnClose(HWND dialog, WPARAM result) {
    VolumeOsdState& osd = volumeOsdState;
    // Two closes in one tick free everything once.
    if (osd.canvas != NULL) GdipDisposeImage(osd.canvas);
    osd.canvas = NULL;
    FreeOsdImages(osd.images);
    KillTimer(dialog, OSD_FADE_TIMER);
    osd.window = NULL;
    EndDialog(dialog, static_cast<INT_PTR>(result));
}

INT_PTR CALLBACK VolumeOsdProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: OnInitDialog(dialog); break;
    case WM_TIMER: OnTimer(dialog); break;
    case WM_PAINT: OnPaint(dialog); break;
    case WM_CLOSE: OnClose(dialog, wParam); break;
    }
    return FALSE;
}
