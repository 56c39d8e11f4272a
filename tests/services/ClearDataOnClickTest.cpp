/*
 * Calls the button's click handler directly and checks that it empties the persistent data folder,
 * removes the player preferences and asks the application to quit. One file lies in a subfolder
 * and one at the top, so both kinds of entry are covered.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "services/ClearDataOnClick.h"
#include "support/CoreFixture.h"

namespace {

class ClearData : public CorvaTest::CoreTest {};

TEST_F(ClearData, EraseAllLocalDataThenQuit) {
    const std::filesystem::path folder = Platform::Application::PersistentDataPath();
    std::filesystem::create_directories(folder / "saves");
    // Both streams are temporaries, closed at the end of their statements, so the bytes are on
    // disk before the click.
    std::ofstream(folder / "saves" / "record.bin") << "bytes";
    std::ofstream(folder / "loose.txt") << "text";
    Platform::PlayerPrefs::SetString("last_tab", "shop");
    auto* button =
        Platform::GameObject::Create("ClearData")->AddComponent<Corvalis::Services::ClearDataOnClick>();

    button->OnClick();

    EXPECT_TRUE(std::filesystem::is_directory(folder)) << "the folder itself stays";
    EXPECT_FALSE(std::filesystem::exists(folder / "saves"));
    EXPECT_FALSE(std::filesystem::exists(folder / "loose.txt"));
    EXPECT_FALSE(Platform::PlayerPrefs::HasKey("last_tab"));
    EXPECT_TRUE(Platform::Application::IsQuitting());
}

}  // namespace
