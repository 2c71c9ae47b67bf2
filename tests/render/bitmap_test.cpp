// PNG bitmaps: loading, saving a target, copying with alpha and nine-part
// frames.
#include <zlib.h>

#include <cstdint>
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

void AppendBigEndian32(std::string &out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift & 0xFF);
}

void AppendChunk(std::string &out, const char *type, const std::string &data) {
  AppendBigEndian32(out, static_cast<uint32_t>(data.size()));
  const std::string typed = type + data;
  out += typed;
  AppendBigEndian32(out, static_cast<uint32_t>(
                             crc32(0, reinterpret_cast<const Bytef *>(typed.data()), static_cast<uInt>(typed.size()))));
}

// A PNG of `width` x `height` black grey-scale pixels, whole or with its
// first `rows` only: its rows compress to next to nothing, however many it
// declares.
std::string BlackPng(uint32_t width, uint32_t height, uint32_t rows) {
  std::string header;
  AppendBigEndian32(header, width);
  AppendBigEndian32(header, height);
  header += std::string("\x08\x00\x00\x00\x00", 5);  // 8 bits, grey, deflate, no filter method, no interlace
  z_stream zip{};
  deflateInit(&zip, Z_BEST_COMPRESSION);
  const std::string row(width + 1, '\0');  // the filter byte, then the pixels
  std::string packed;
  char out[65536];
  for (uint32_t y = 0; y < rows; ++y) {
    zip.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(row.data()));
    zip.avail_in = static_cast<uInt>(row.size());
    const int flush = y + 1 == rows ? Z_FINISH : Z_NO_FLUSH;
    do {
      zip.next_out = reinterpret_cast<Bytef *>(out);
      zip.avail_out = sizeof out;
      deflate(&zip, flush);
      packed.append(out, sizeof out - zip.avail_out);
    } while (zip.avail_out == 0);
  }
  deflateEnd(&zip);
  std::string png("\x89PNG\r\n\x1a\n", 8);
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", packed);
  AppendChunk(png, "IEND", "");
  return png;
}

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

// A picture is decoded only when its declared size is within the limit,
// from a file as from memory: a PNG of a few kilobytes declaring 5000x5000
// pixels (100 MB decoded) is refused, as is one declaring 32767x32767 with
// next to nothing behind its header.
TEST_F(BitmapTest, APictureDeclaringMoreThanTheLimitIsRefused) {
  const struct {
    const char *name;
    std::string png;
    bool loads;
  } cases[] = {
      {"16x16", BlackPng(16, 16, 16), true},
      {"5000x5000", BlackPng(5000, 5000, 5000), false},
      {"32767x32767, one row", BlackPng(32767, 32767, 1), false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring path = ScratchPng("declared.png");
    std::ofstream(m_scratch.File("declared.png"), std::ios::binary) << c.png;
    RefPtr<IBitmap> fromFile, fromMemory;
    ASSERT_TRUE(m_factory->CreateBitmap(fromFile.Receive()));
    ASSERT_TRUE(m_factory->CreateBitmap(fromMemory.Receive()));
    EXPECT_EQ(fromFile->LoadFromFile(path.c_str()), c.loads);
    EXPECT_EQ(fromMemory->LoadFromMemory(c.png.data(), c.png.size()), c.loads);
    EXPECT_EQ(fromFile->Width(), c.loads ? 16 : 0);
    EXPECT_EQ(fromMemory->Width(), c.loads ? 16 : 0);
  }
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
