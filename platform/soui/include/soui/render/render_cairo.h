// The Cairo back-end of the painting interfaces.
#pragma once

#include <cairo.h>

#include "soui/render/IRender.h"

namespace SOUI {

// Makes the render factory. The caller owns the returned reference.
bool CreateRenderFactory_Cairo(IRenderFactory **factory);
// Makes the image decoder (PNG) to hand to the render factory. The caller
// owns the returned reference.
bool CreateImgDecoderFactory_Png(IImgDecoderFactory **factory);

// A render target painting on any Cairo surface (an off-screen image, an
// X11 window) of width x height pixels. The target keeps its own reference
// to the surface; the caller keeps its own and owns the returned target.
bool CreateRenderTargetOnSurface(cairo_surface_t *surface, int width, int height, IRenderTarget **rt);

}  // namespace SOUI
