/*
 * Writes small pictures as PNG files in a temporary folder and checks the pixels, the error texts
 * and the choice of file names. Each test gets its own folder path, which SetUp leaves uncreated,
 * so a test that needs the folder beforehand must make it.
 */
#include "platform/render/screenshot.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>
#include <stb_image.h>

namespace gunsim {
namespace {

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests of this fixture do not share a folder. It is
    // removed here as well as in TearDown, in case a broken-off run left files behind.
    dir = std::filesystem::temp_directory_path() /
          ("gunsim_shot_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(ScreenshotTest, APictureComesBackFromItsPngRowForRow) {
  Picture p;
  p.width = 3;
  p.height = 2;
  // Two rows of three pixels at four bytes each, 24 in all. The rows differ, so a picture written
  // upside down would not compare equal.
  p.rgba = {255, 0,  0,  255, 0,  255, 0,  255, 0,  0,  255, 255,
            10,  20, 30, 255, 40, 50,  60, 255, 70, 80, 90,  255};
  std::string error;
  // Neither the folder nor its subfolder exists yet, so writePng has to create both.
  const auto file = dir / "deep" / "shot.png";
  ASSERT_TRUE(writePng(file, p, error)) << error;
  int w = 0, h = 0, n = 0;
  // The last argument asks for four channels whatever the file holds, which makes the 24 bytes
  // read below valid.
  unsigned char* read = stbi_load(file.c_str(), &w, &h, &n, 4);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(std::vector<std::uint8_t>(read, read + 24), p.rgba) << "the first row is the top";
  stbi_image_free(read);
}

TEST_F(ScreenshotTest, NoFrameOrNoFolderIsRefusedWithAReason) {
  std::string error;
  EXPECT_FALSE(writePng(dir / "a.png", Picture{}, error));
  EXPECT_EQ(error, "no frame was drawn");
  Picture p;
  p.width = p.height = 1;
  p.rgba = {1, 2, 3, 255};
  // On Linux no folder can be created under /proc, even by root, so this write fails whoever runs
  // the test.
  EXPECT_FALSE(writePng("/proc/no/such/place.png", p, error));
  EXPECT_NE(error.find("/proc/no/such/place.png"), std::string::npos);
}

TEST_F(ScreenshotTest, NamesNeverTakeAnExistingFile) {
  std::filesystem::create_directories(dir);
  const auto first = screenshotName(dir);
  EXPECT_EQ(first.parent_path(), dir);
  EXPECT_EQ(first.extension(), ".png");
  std::string error;
  Picture p;
  p.width = p.height = 1;
  p.rgba = {1, 2, 3, 255};
  // The file must exist before the second call, which then has to find another name however soon
  // it follows the first.
  ASSERT_TRUE(writePng(first, p, error));
  EXPECT_NE(screenshotName(dir), first);
}

}  // namespace
}  // namespace gunsim
