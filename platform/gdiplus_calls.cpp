// The GDI+ functions the program calls, taken from the system's gdiplus.dll
// at first use (see system_dll.h).  Without it every call answers
// GdiplusNotInitialized, so the indicator and the trail draw nothing.
#include <windows.h>
#include <gdiplus.h>

#include "platform/system_dll.h"

namespace Gdiplus {

// These definitions, in namespace Gdiplus, are the functions that gdiplus.h declares, so callers
// link to them in place of an import. GdiplusShutdown's empty failure argument expands to a bare
// return, which suits its VOID result.
SYSTEM_DLL_THUNK(gdiplusDll, Status, WINAPI, GdiplusStartup,
                 (ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output),
                 (token, input, output), GdiplusNotInitialized)
SYSTEM_DLL_THUNK(gdiplusDll, VOID, WINAPI, GdiplusShutdown, (ULONG_PTR token), (token), )

namespace DllExports {

// Fixes the DLL, the GpStatus result, the WINGDIPAPI convention and the failure status for the
// flat functions. The parameter list must repeat the header's types exactly; otherwise the macro
// declares a separate overload rather than defining the header's function.
#define GDIPLUS_CALL(name, params, args) \
    SYSTEM_DLL_THUNK(gdiplusDll, GpStatus, WINGDIPAPI, name, params, args, GdiplusNotInitialized)

// Each definition gets its own cached slot, so each name is looked up once. Without gdiplus.dll,
// GdipCreateBitmapFromScan0 answers GdiplusNotInitialized and leaves *bitmap as the caller set it,
// since the real call never runs.
GDIPLUS_CALL(GdipCreateBitmapFromScan0,
             (INT width, INT height, INT stride, PixelFormat format, BYTE* scan0, GpBitmap** bitmap),
             (width, height, stride, format, scan0, bitmap))
GDIPLUS_CALL(GdipCreateHBITMAPFromBitmap, (GpBitmap* bitmap, HBITMAP* result, ARGB background),
             (bitmap, result, background))
GDIPLUS_CALL(GdipBitmapGetPixel, (GpBitmap* bitmap, INT x, INT y, ARGB* colour),
             (bitmap, x, y, colour))
GDIPLUS_CALL(GdipLoadImageFromStream, (IStream* stream, GpImage** image), (stream, image))
GDIPLUS_CALL(GdipDisposeImage, (GpImage* image), (image))
GDIPLUS_CALL(GdipGetImageWidth, (GpImage* image, UINT* width), (image, width))
GDIPLUS_CALL(GdipGetImageHeight, (GpImage* image, UINT* height), (image, height))
GDIPLUS_CALL(GdipGetImageGraphicsContext, (GpImage* image, GpGraphics** graphics),
             (image, graphics))
GDIPLUS_CALL(GdipCreateFromHDC, (HDC dc, GpGraphics** graphics), (dc, graphics))
GDIPLUS_CALL(GdipDeleteGraphics, (GpGraphics* graphics), (graphics))
GDIPLUS_CALL(GdipGraphicsClear, (GpGraphics* graphics, ARGB colour), (graphics, colour))
GDIPLUS_CALL(GdipSetSmoothingMode, (GpGraphics* graphics, SmoothingMode mode), (graphics, mode))
GDIPLUS_CALL(GdipSetInterpolationMode, (GpGraphics* graphics, InterpolationMode mode),
             (graphics, mode))
GDIPLUS_CALL(GdipSetPixelOffsetMode, (GpGraphics* graphics, PixelOffsetMode mode), (graphics, mode))
GDIPLUS_CALL(GdipDrawImageRectI, (GpGraphics* graphics, GpImage* image, INT x, INT y, INT w, INT h),
             (graphics, image, x, y, w, h))
GDIPLUS_CALL(GdipCreatePen1, (ARGB colour, REAL width, GpUnit unit, GpPen** pen),
             (colour, width, unit, pen))
GDIPLUS_CALL(GdipDeletePen, (GpPen* pen), (pen))
GDIPLUS_CALL(GdipDrawLineI, (GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2),
             (graphics, pen, x1, y1, x2, y2))

}  // namespace DllExports
}  // namespace Gdiplus
