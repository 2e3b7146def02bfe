/*
 * Builds a small content tree in the temp directory and checks that SkinResources answers with
 * skin 1's paths for a skin that lacks part of its art, logging one error for each such skin. The
 * content root and the log listener are shared by the whole process, so the test puts both back
 * before it ends.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "game/core/SkinResources.h"

namespace {

void Touch(const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << "{}";
}

TEST(SkinResourcesTest, ASkinWithoutItsArtFallsBackToSkinOneWithOneError) {
  const auto root = std::filesystem::temp_directory_path() / "lumora-skin-resources";
  std::filesystem::remove_all(root);
  // Skins 1 and 3 get the full set of four files. After the next two edits skin 3 lacks one file
  // and skin 4 lacks three, while skin 1 stays complete as the fallback.
  for (int id : {1, 3}) {
    Touch(root / ("Player/Player_" + std::to_string(id) + ".json"));
    Touch(root / ("Img/IconSkin/Char_" + std::to_string(id) + ".png"));
    Touch(root / ("Img/IconSkin/Char_" + std::to_string(id) + "_LOCKED.png"));
    Touch(root / ("Img/AvaShop/Player_" + std::to_string(id) + ".png"));
  }
  std::filesystem::remove(root / "Img/AvaShop/Player_3.png");  // skin 3 lacks its avatar
  Touch(root / "Player/Player_4.json");                        // skin 4 has a model only
  engine::Resources::SetContentRoot(root);
  Lumora::SkinResources::ResetReports();

  std::vector<std::string> errors;
  const int token = engine::Log::AddListener([&](engine::LogLevel level, std::string_view m) {
    if (level == engine::LogLevel::ERROR) errors.emplace_back(m);
  });
  EXPECT_EQ(Lumora::SkinResources::Resolve(1), 1);
  // Skin 3's own model exists, yet skin 1's is returned: one missing file switches the whole skin,
  // so model, icon and avatar cannot be mixed.
  EXPECT_EQ(Lumora::SkinResources::ModelPath(3), "Player/Player_1");
  EXPECT_EQ(Lumora::SkinResources::IconPath(4, true), "Img/IconSkin/Char_1_LOCKED");
  EXPECT_EQ(Lumora::SkinResources::AvatarPath(4), "Img/AvaShop/Player_1");
  // The listener writes to the local errors vector by reference, so it has to go before that
  // vector does.
  engine::Log::RemoveListener(token);

  ASSERT_EQ(errors.size(), 2u) << "one error per skin, not per lookup";
  EXPECT_NE(errors[0].find("Img/AvaShop/Player_3"), std::string::npos);
  EXPECT_NE(errors[1].find("skin 4"), std::string::npos);
  engine::Resources::SetContentRoot(LUMORA_CONTENT_DIR);
  std::filesystem::remove_all(root);
}

}  // namespace
