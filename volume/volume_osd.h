// The volume indicator: a click-through, topmost, layered window of 250 x
// 250 pixels at 96 dpi (scaled with the monitor's DPI) near the middle of
// the monitor under the pointer, with a loudspeaker panel and a level bar,
// on a thread of its own.  It fades in, holds while the volume keeps
// changing, fades out once it has been still for 2 seconds, and closes.
// It never takes the focus and shows no taskbar button.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include "volume/volume_logic.h"

// The three images of one indicator, decoded from the resources at the
// scale its DPI asks for when it opens (again when its DPI changes) and
// released when it closes.
struct OsdImages {
    Gdiplus::GpImage* waves;    // panel with sound waves, volume above 0
    Gdiplus::GpImage* mute;     // panel without them, volume 0
    Gdiplus::GpImage* segment;  // one segment of the level bar
};

// The last picture converted for the window: a memory device context with
// the premultiplied bitmap selected into it.  Kept until the next picture
// or the close, so that a fade step hands it over again as it is.
struct OsdSurface {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;  // the context's own bitmap, selected back before it goes
};

struct VolumeOsdState {
    // 1 while no indicator thread runs.  Every starter exchanges it with 0
    // in one atomic step; only the running indicator's thread sets it back.
    volatile LONG osdFree;
    // Everything below belongs to the running indicator's thread; `fade`
    // keeps its opacity from one indicator to the next.
    OsdFade fade;
    INT width;
    INT height;
    UINT dpi;                   // of the monitor it shows on
    OsdLayout layout;           // of the frame at that DPI
    Gdiplus::GpBitmap* canvas;  // the frame, 32-bit ARGB; exists while open
    OsdImages images;
    OsdSurface surface;         // the canvas converted, as last handed over
    OsdShown shown;             // what the window shows now
    BYTE paintReady;            // 1 when a repaint may draw
    HWND window;                // the open indicator's window, else NULL
};

extern VolumeOsdState volumeOsdState;

// Starts VolumeOsdThread unless an indicator is open (the open one goes
// on).  Never waits; from any thread.
void StartVolumeOsd();

// Thread procedure: runs dialog 107 on this thread until it ends (never
// activated, no taskbar button), then trims the working set.
unsigned __stdcall VolumeOsdThread(void* unused);

INT_PTR CALLBACK VolumeOsdProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Shows the canvas in `window` with per-pixel alpha scaled by `alpha`: the
// canvas is converted into a new surface, which is kept.
void PresentVolumeOsd(HWND window, BYTE alpha);

// Shows the kept surface in `window` with another constant alpha: no new
// picture, no conversion, no allocation.
void FadeVolumeOsd(HWND window, BYTE alpha);

void FreeOsdSurface(OsdSurface& surface);

// Decodes PNG resource `id` of the executable into a new image that the
// caller owns, or none.  FALSE when the resource is missing or cannot be
// loaded or decoded.
BOOL LoadPngResource(WORD id, Gdiplus::GpImage*& image);

// Decodes `size` bytes of a PNG file into a new image that the caller owns;
// the bytes are copied, so they need not outlive the image.  FALSE, and no
// image, when the graphics library cannot decode them.
BOOL DecodePng(const void* bytes, DWORD size, Gdiplus::GpImage*& image);

// The images drawn for 96 dpi, or the larger set drawn for 192.
BOOL LoadOsdImages(OsdImages& images, BOOL large);
void FreeOsdImages(OsdImages& images);

// Draws one frame for `volume` into `canvas` as `layout` places it:
// transparent background, the panel (with waves unless the volume is 0)
// and the level segments; at 96 dpi the panel at (10, 10) and the segments
// at (43 + 9k, 175).  Images of another size than their place are scaled
// with high-quality interpolation.  Missing images are left out.
void ComposeVolumeFrame(Gdiplus::GpBitmap* canvas, const OsdImages& images,
                        const OsdLayout& layout, INT volume);
