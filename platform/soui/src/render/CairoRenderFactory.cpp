/*
 * Creates the Cairo back-end's objects behind the abstract render interfaces. Each creation
 * function checks its arguments first and returns false without touching the output pointer when
 * they are unusable. Render targets for a plain size and for an existing surface are both made by
 * CreateRenderTargetOnSurface, which is where a failed surface is caught.
 */
#include "CairoObjects.h"
#include "CairoRenderTarget.h"
#include "SPath.h"
#include "soui/render/render_cairo.h"

namespace SOUI {
namespace {

class CairoRenderFactory : public TRefCounted<IRenderFactory> {
 public:
  bool CreateRenderTarget(int width, int height, IRenderTarget **rt) override {
    if (!rt || width < 0 || height < 0) return false;
    cairo_surface_t *image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    const bool made = CreateRenderTargetOnSurface(image, width, height, rt);
    // The target holds its own reference, so the creator's is dropped here; after a failure this
    // frees the image.
    cairo_surface_destroy(image);
    return made;
  }
  bool CreatePath(IPath **path) override {
    if (!path) return false;
    *path = new SPath();
    return true;
  }
  bool CreateFont(const FontDesc &desc, int scale, IFont **font) override {
    // A scale is a percentage, so zero or less has no meaning.
    if (!font || scale <= 0) return false;
    *font = new CairoFont(desc, scale);
    return true;
  }
  bool CreateBitmap(IBitmap **bitmap) override {
    if (!bitmap) return false;
    *bitmap = new CairoBitmap();
    return true;
  }
  void SetImgDecoderFactory(IImgDecoderFactory *decoder) override { m_decoder = RefPtr<IImgDecoderFactory>(decoder); }
  IImgDecoderFactory *GetImgDecoderFactory() override { return m_decoder.get(); }

 private:
  RefPtr<IImgDecoderFactory> m_decoder;
};

class PngDecoderFactory : public TRefCounted<IImgDecoderFactory> {};

}  // namespace

bool CreateRenderFactory_Cairo(IRenderFactory **factory) {
  if (!factory) return false;
  *factory = new CairoRenderFactory();
  return true;
}

bool CreateImgDecoderFactory_Png(IImgDecoderFactory **factory) {
  if (!factory) return false;
  *factory = new PngDecoderFactory();
  return true;
}

bool CreateRenderTargetOnSurface(cairo_surface_t *surface, int width, int height, IRenderTarget **rt) {
  // Cairo reports a failed creation through a surface in an error state, not through null, so the
  // status has to be asked.
  if (!rt || !surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return false;
  *rt = new CairoRenderTarget(surface, width, height);
  return true;
}

}  // namespace SOUI
