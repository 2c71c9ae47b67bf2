// The gallery sheet of Norvik's look. With NORVIK_GALLERY_OUT set, the test
// keeps the sheet there (the build target "gallery" writes docs/gallery.png).
#include "gallery_sheet.h"
#include "norvik_ui_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class GalleryTest : public NorvikUiFixture {};

TEST_F(GalleryTest, PaintsEverySkinClassAndMenuOnOneSheet) {
  GallerySheet sheet = PaintGallery(*m_app);
  ASSERT_TRUE(sheet.target);
  EXPECT_EQ(sheet.skinsDrawn, 136 + 33);
  EXPECT_EQ(sheet.coloursDrawn, 22);
  EXPECT_EQ(sheet.classesDrawn, 25);
  EXPECT_EQ(sheet.menusDrawn, 16);
  EXPECT_GT(sheet.target->GetSize().cy, 1000);
  if (const char *out = std::getenv("NORVIK_GALLERY_OUT")) {
    const std::string path = out;
    EXPECT_TRUE(sheet.target->SaveAsPng(std::wstring(path.begin(), path.end()).c_str())) << path;
  }
}

}  // namespace
