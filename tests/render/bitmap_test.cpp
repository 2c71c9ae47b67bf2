// PNG bitmaps: loading, saving a target, copying with alpha and nine-part
// frames.
#include <fstream>
#include <iterator>
#include <string>

#include "render_fixture.h"
#include "support/scratch_folder.h"

namespace SOUI::testing {
namespace {

constexpr COLORREF kGray = RGBA(128, 128, 128, 255);
constexpr COLORREF kGreen = RGBA(0, 255, 0, 255);
constexpr COLORREF kBlue = RGBA(0, 0, 255, 255);

class BitmapTest : public RenderFixture {
 protected:
  // Pictures go to a folder of the test's own, since the tests may run side
  // by side.
  std::wstring ScratchPng(const std::string &name) const {
    const std::string path = m_scratch.File(name);
    return std::wstring(path.begin(), path.end());
  }

  // A 9x9 frame picture: gray everywhere; 3x3 corners red, green, blue and
  // white, each with one black pixel at its own outer corner; the middle's
  // left column white.
  RefPtr<IBitmap> MakeFramePicture() {
    RefPtr<IRenderTarget> art;
    EXPECT_TRUE(m_factory->CreateRenderTarget(9, 9, art.Receive()));
    const RECT all{0, 0, 9, 9};
    art->FillSolidRect(&all, kGray);
    const struct {
      RECT rc;
      COLORREF color;
      POINT dot;
    } corners[] = {{{0, 0, 3, 3}, kRed, {0, 0}},
                   {{6, 0, 9, 3}, kGreen, {8, 0}},
                   {{0, 6, 3, 9}, kBlue, {0, 8}},
                   {{6, 6, 9, 9}, kWhite, {8, 8}}};
    for (const auto &c : corners) {
      art->FillSolidRect(&c.rc, c.color);
      const RECT dot{c.dot.x, c.dot.y, c.dot.x + 1, c.dot.y + 1};
      art->FillSolidRect(&dot, kBlack);
    }
    const RECT stripe{3, 3, 4, 6};
    art->FillSolidRect(&stripe, kWhite);
    const std::wstring path = ScratchPng("frame.png");
    EXPECT_TRUE(art->SaveAsPng(path.c_str()));
    RefPtr<IBitmap> bmp;
    EXPECT_TRUE(m_factory->CreateBitmap(bmp.Receive()));
    EXPECT_TRUE(bmp->LoadFromFile(path.c_str()));
    return bmp;
  }

  ScratchFolder m_scratch;
};

TEST_F(BitmapTest, SavedTargetLoadsBackFromFileAndMemory) {
  RefPtr<IBitmap> bmp = MakeFramePicture();
  EXPECT_EQ(bmp->Width(), 9);
  EXPECT_EQ(bmp->Height(), 9);

  std::ifstream in(m_scratch.File("frame.png"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  RefPtr<IBitmap> fromMemory;
  ASSERT_TRUE(m_factory->CreateBitmap(fromMemory.Receive()));
  ASSERT_TRUE(fromMemory->LoadFromMemory(bytes.data(), bytes.size()));
  EXPECT_EQ(fromMemory->Size().cx, 9);

  // A cut PNG and a missing file fail and keep what the bitmap held.
  EXPECT_FALSE(fromMemory->LoadFromMemory(bytes.data(), bytes.size() / 2));
  EXPECT_FALSE(fromMemory->LoadFromFile(ScratchPng("missing.png").c_str()));
  EXPECT_EQ(fromMemory->Width(), 9);

  RefPtr<IBitmap> empty;
  ASSERT_TRUE(m_factory->CreateBitmap(empty.Receive()));
  EXPECT_EQ(empty->Width(), 0);
  const RECT dst{0, 0, 10, 10};
  m_rt->DrawBitmap(&dst, empty.get(), 0, 0);
  const RECT painted = PaintedBox();
  EXPECT_TRUE(IsRectEmpty(&painted));
}

TEST_F(BitmapTest, DrawBitmapCopiesUnscaledCutAtTheDestination) {
  RefPtr<IBitmap> bmp = MakeFramePicture();
  const RECT dst{10, 20, 15, 40};
  m_rt->DrawBitmap(&dst, bmp.get(), 1, 0);
  EXPECT_EQ(m_rt->GetPixel(10, 20), kRed);    // source (1, 0)
  EXPECT_EQ(m_rt->GetPixel(14, 20), kGray);   // source (5, 0)
  EXPECT_EQ(m_rt->GetPixel(15, 20), kBlack);  // cut at the destination
  EXPECT_EQ(m_rt->GetPixel(10, 28), kBlue);   // source (1, 8)
  EXPECT_EQ(m_rt->GetPixel(10, 29), kBlack);  // past the bitmap

  const RECT faded{50, 50, 59, 59};
  m_rt->DrawBitmap(&faded, bmp.get(), 0, 0, 150);
  EXPECT_NEAR(GetRValue(m_rt->GetPixel(51, 51)), 150, 1);
}

TEST_F(BitmapTest, NinePatchKeepsCornersAndStretchesTheRest) {
  RefPtr<IBitmap> bmp = MakeFramePicture();
  const RECT dst{10, 10, 40, 40};
  const RECT margins{3, 3, 3, 3};
  m_rt->DrawBitmap9Patch(&dst, bmp.get(), nullptr, &margins, EM_STRETCH);
  // Corners pixel for pixel.
  EXPECT_EQ(m_rt->GetPixel(10, 10), kBlack);
  EXPECT_EQ(m_rt->GetPixel(11, 10), kRed);
  EXPECT_EQ(m_rt->GetPixel(12, 12), kRed);
  EXPECT_EQ(m_rt->GetPixel(39, 10), kBlack);
  EXPECT_EQ(m_rt->GetPixel(37, 12), kGreen);
  EXPECT_EQ(m_rt->GetPixel(10, 39), kBlack);
  EXPECT_EQ(m_rt->GetPixel(12, 37), kBlue);
  EXPECT_EQ(m_rt->GetPixel(39, 39), kBlack);
  EXPECT_EQ(m_rt->GetPixel(37, 37), kWhite);
  // Edges and middle fill the rest; the middle's white column is stretched
  // over the first third of the 24-pixel middle
  // (blended with the gray at its border).
  EXPECT_EQ(m_rt->GetPixel(25, 10), kGray);
  EXPECT_EQ(m_rt->GetPixel(13, 25), kWhite);
  EXPECT_EQ(m_rt->GetPixel(16, 25), kWhite);
  EXPECT_EQ(m_rt->GetPixel(30, 25), kGray);
  EXPECT_EQ(m_rt->GetPixel(40, 25), kBlack);
}

TEST_F(BitmapTest, NinePatchTilesTheMiddle) {
  RefPtr<IBitmap> bmp = MakeFramePicture();
  const RECT dst{10, 10, 40, 40};
  const RECT margins{3, 3, 3, 3};
  m_rt->DrawBitmap9Patch(&dst, bmp.get(), nullptr, &margins, EM_TILE);
  EXPECT_EQ(m_rt->GetPixel(11, 10), kRed);
  for (int x = 13; x < 37; ++x) {
    EXPECT_EQ(m_rt->GetPixel(x, 25), (x - 13) % 3 == 0 ? kWhite : kGray) << x;
  }
}

TEST_F(BitmapTest, StretchFillsTheDestination) {
  RefPtr<IBitmap> bmp = MakeFramePicture();
  const RECT dst{0, 0, 90, 90};
  const RECT src{0, 0, 3, 3};  // the red corner
  m_rt->DrawBitmapEx(&dst, bmp.get(), &src, EM_STRETCH);
  EXPECT_EQ(m_rt->GetPixel(45, 45), kRed);
  EXPECT_EQ(m_rt->GetPixel(89, 89), kRed);
  EXPECT_EQ(m_rt->GetPixel(90, 90), kBlack);
}

// Start-up hands the image decoder to the render factory and releases the
// render factory first: the factory holds one reference of its own until
// it goes or lets go.
TEST(ImgDecoderTest, TheRenderFactoryHoldsTheDecoderItIsGiven) {
  RefPtr<IImgDecoderFactory> decoder;
  ASSERT_TRUE(CreateImgDecoderFactory_Png(decoder.Receive()));
  auto references = [&] {
    decoder->AddRef();
    return decoder->Release();
  };
  RefPtr<IRenderFactory> render;
  ASSERT_TRUE(CreateRenderFactory_Cairo(render.Receive()));
  EXPECT_EQ(render->GetImgDecoderFactory(), nullptr);
  render->SetImgDecoderFactory(decoder.get());
  EXPECT_EQ(render->GetImgDecoderFactory(), decoder.get());
  EXPECT_EQ(references(), 2);
  render->SetImgDecoderFactory(decoder.get());  // the same again: still one
  EXPECT_EQ(references(), 2);
  render->SetImgDecoderFactory(nullptr);
  EXPECT_EQ(render->GetImgDecoderFactory(), nullptr);
  EXPECT_EQ(references(), 1);
  render->SetImgDecoderFactory(decoder.get());
  render = RefPtr<IRenderFactory>();  // render factory first
  EXPECT_EQ(references(), 1);
}

}  // namespace
}  // namespace SOUI::testing
