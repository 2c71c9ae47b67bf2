// Small pictures of the time-sharing chart (a day of data; the same with the
// crosshair on and a position line shown) compared with the reference
// pictures by 8x8 block averages, so that a broken layout, colour or state
// shows while a font update does not. FS_CHART_PICTURE_OUT names a folder
// to write the pictures to (to renew the references).
#include "fs_chart_fixture.h"
#include "support/picture_compare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace SOUI;

constexpr int kPictureWidth = 480;
constexpr int kPictureHeight = 320;

class FsPictureTest : public FsChartFixture {
 protected:
  void SetUp() override {
    FsChartFixture::SetUp();
    m_host->MoveWindow(0, 0, kPictureWidth, kPictureHeight);
    AddContract(Info(L"2701"), Quote(3500, 3500, "2026-12-16 15:00:00"));
    m_chart->SetContract(Info(L"2701"));
    // A whole day: a slow wave around the base price with a volume rhythm.
    CFsPointSet day;
    for (const auto &[minute, slot] : m_chart->MinuteIndex().Slots()) {
      const double i = static_cast<double>(day.size());
      day.insert({3500 + std::round(30 * std::sin(i / 25) + 8 * std::sin(i / 4)), 20 + std::fmod(i * 37, 90), minute});
    }
    m_chart->SetMinuteData(day);
    Paint();
  }

  // Compares the host's picture with the reference `name` in the fixtures.
  void ExpectLooksLike(const std::string &name) {
    const std::string saved = (std::filesystem::temp_directory_path() /
                               ("fs_chart_" + std::to_string(getpid()) + "_" + name)).string();
    ASSERT_TRUE(m_host->SaveAsPng(SStringW(std::wstring(saved.begin(), saved.end()).c_str())));
    if (const char *out = std::getenv("FS_CHART_PICTURE_OUT"))
      std::filesystem::copy_file(saved, std::filesystem::path(out) / name,
                                 std::filesystem::copy_options::overwrite_existing);
    auto load = [&](const std::string &file) {
      RefPtr<IBitmap> bmp;
      EXPECT_TRUE(m_app->GetRenderFactory()->CreateBitmap(bmp.Receive()));
      EXPECT_TRUE(bmp->LoadFromFile(std::wstring(file.begin(), file.end()).c_str())) << file;
      RefPtr<IRenderTarget> rt;
      EXPECT_TRUE(m_app->GetRenderFactory()->CreateRenderTarget(kPictureWidth, kPictureHeight, rt.Receive()));
      rt->DrawBitmap(CRect(0, 0, bmp->Width(), bmp->Height()), bmp.get(), 0, 0);
      return std::make_pair(bmp->Size(), rt);
    };
    auto [savedSize, savedRt] = load(saved);
    auto [refSize, refRt] = load(std::string(FS_CHART_FIXTURES) + "/" + name);
    std::filesystem::remove(saved);
    ASSERT_EQ(savedSize.cx, kPictureWidth);
    ASSERT_EQ(savedSize.cy, kPictureHeight);
    ASSERT_EQ(refSize.cx, kPictureWidth);
    ASSERT_EQ(refSize.cy, kPictureHeight);
    const int blocks = (kPictureWidth / 8) * (kPictureHeight / 8);
    EXPECT_LE(CountDifferingBlocks(savedRt.get(), refRt.get(), kPictureWidth, kPictureHeight), blocks / 100)
        << "blocks differing from " << name;
  }
};

TEST_F(FsPictureTest, ADayOfDataLooksLikeItsReference) { ExpectLooksLike("fs_chart_day.png"); }

TEST_F(FsPictureTest, CrosshairAndPositionLineLookLikeTheirReference) {
  m_chart->ShowBuyPositionLine(3490, 2, 0, 200);
  const CPoint at(m_chart->XOfMinute(At(16, 10, 0)), m_chart->GetPricePaneRect().top + 60);
  m_drive->DoubleClickAt(at.x, at.y);
  m_drive->MoveTo(at.x, at.y);
  ExpectLooksLike("fs_chart_crosshair.png");
}

}  // namespace
