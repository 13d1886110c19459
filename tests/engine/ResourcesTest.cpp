#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "support/PngHeader.h"
#include "support/TempDir.h"

namespace hopsa {
namespace {

using test::WritePngHeader;

// Tests point the asset folder at folders of their own one after another; a
// picture found under one must not stand for the next folder's file.
TEST(ResourcesTest, AnotherAssetFolderIsSearchedAfresh) {
  Log::SetConsole(false);
  const std::string oldRoot = Resources::Root();
  test::TempDir a, b;
  WritePngHeader(a / "Images/Pic.png", 4, 2);
  WritePngHeader(b / "Images/Pic.png", 8, 6);
  WritePngHeader(b / "Images/OnlyHere.png", 1, 1);

  Resources::SetRoot(a.path().string());
  const Sprite* first = Resources::LoadSprite("Images/Pic");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Resources::LoadSprite("Images/OnlyHere"), nullptr);
  const AudioClip* beep = Resources::RegisterClip("Sounds/Beep", 0.25f);

  Resources::SetRoot(b.path().string());
  const Sprite* second = Resources::LoadSprite("Images/Pic");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->width, 8);
  EXPECT_NE(second->id, first->id);
  EXPECT_EQ(first->width, 4);  // pointers handed out stay valid
  EXPECT_NE(Resources::LoadSprite("Images/OnlyHere"), nullptr);
  EXPECT_EQ(Resources::LoadClip("Sounds/Beep"), beep);  // a clip without a file stays

  Resources::SetRoot(oldRoot);
}

}  // namespace
}  // namespace hopsa
