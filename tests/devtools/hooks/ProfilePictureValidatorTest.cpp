/*
 * Presses the bot picture check's button and judges the outcome from the log and from the requests
 * a loopback server received. The fixture writes three bot profiles and a string asset whose base
 * address is the server's, then serves a picture for two of the bots and leaves bot_b without one.
 * Tests press the button and pump engine frames until a log line or a request appears. Holding a
 * response freezes a check in the middle of a fetch, which lets a second press or a disabled
 * button interrupt it at a known point.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/config/ConfigurationService.h"
#include "core/util/ImageFetcher.h"
#include "devtools/hooks/ProfilePictureValidator.h"
#include "platform/assets/DataAssetRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/http/HttpClient.h"
#include "platform/log/Log.h"
#include "support/CoreFixture.h"
#include "support/FramePump.h"
#include "support/LoopbackHttpServer.h"
#include "tables/GameContent.h"

namespace {

using Corvalis::DevTools::ProfilePictureValidator;
using Platform::LogLevel;

// A 1 × 1 PNG picture.
const std::string Picture(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06"
    "\x00"
    "\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\xf0\x1f\x00\x05\x00\x01"
    "\xff"
    "\x89\x99\x3d\x1d\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    70);

// Three bot profiles whose pictures the loopback server plays, the bot
// picture base pointing at it, and the check's button.
class PictureCheck : public CorvaTest::CoreTest {
protected:
    PictureCheck() {
        Corvalis::Configuration::GameContent::RegisterTypes();
        const std::filesystem::path root = dataDir.Path() / "content";
        std::filesystem::create_directories(root / "Configurations");
        // The stream is a temporary, closed at the end of the statement, so the table is complete
        // on disk before the configuration is installed from this folder.
        std::ofstream(root / "Configurations" / "table_BotProfiles.json")
            << R"([{"id": 0, "name": "A", "countryCode": "GB", "pictureId": "bot_a"},
                   {"id": 1, "name": "B", "countryCode": "US", "pictureId": "bot_b"},
                   {"id": 2, "name": "C", "countryCode": "FR", "pictureId": "bot_c"}])";
        const std::filesystem::path strings = dataDir.Path() / "ScriptableStrings.json";
        std::ofstream(strings)
            << R"({"identifier": "1c8d0034b6ce4639a75d39bb2a088b35", "name": "ScriptableStrings",
            "collectionType": "ScriptableStrings", "itemType": "ScriptableString",
            "items": [{"identifier": "da788b69d6234a41bb65e17381baf14a", "name": "ProfilePic",
                       "data": {"string": ")" +
                   pictures.Url("/bots") + R"("}}]})";
        EXPECT_TRUE(Platform::Assets::DataAssetRegistry::AddDataFile(strings));
        loader = Corvalis::Configuration::GameContent::InstallConfiguration(root);
        Orvex::Utility::ImageFetcher::SetHttpClient(&http);
        // One picture is served as .png and the other as .jpg, so a check that tried a single
        // extension would list bot_a or bot_c as missing too.
        pictures.SetFile("/bots/bot_a.png", Picture, 200, "image/png");
        pictures.SetFile("/bots/bot_c.jpg", Picture, 200, "image/jpeg");
        button = Platform::GameObject::Create("CheckPictures")->AddComponent<ProfilePictureValidator>();
        button->playAudioOnClick = false;
    }
    // The fetcher holds a plain pointer to `http`, a member of this fixture, so it must be cleared
    // before the fixture is destroyed.
    void TearDown() override {
        CoreTest::TearDown();
        Orvex::Utility::ImageFetcher::SetHttpClient(nullptr);
        Orvex::Configuration::ConfigurationService::Setup(nullptr);
    }

    [[nodiscard]] std::vector<std::string> Infos() const { return log.Texts(LogLevel::Info); }
    // Compares whole lines: a missing id is logged with a line break, so "bot_b" without it would
    // count 0.
    [[nodiscard]] std::size_t Count(const std::string& text) const {
        std::size_t count = 0;
        for (const auto& line : Infos()) count += line == text ? 1 : 0;
        return count;
    }
    // The log keeps earlier lines, so waiting for a repeated text needs a higher `count`; false
    // means the pumping ended first.
    bool WaitFor(const std::string& text, std::size_t count = 1) {
        return CorvaTest::PumpFramesUntil(GetEngine(), [&] { return Count(text) >= count; });
    }

    CorvaTest::LoopbackHttpServer pictures;
    Platform::Http::CurlHttpClient http;
    std::shared_ptr<Orvex::Configuration::JsonConfigurationLoader> loader;
    ProfilePictureValidator* button = nullptr;
};

TEST_F(PictureCheck, ListsTheBotsWhosePictureCannotBeFetched) {
    button->Click();
    ASSERT_TRUE(WaitFor("bot_b\n"));
    EXPECT_EQ(Count(ProfilePictureValidator::StartLog), 1u);
    // Both extensions are asked for once before the bot is listed as missing.
    EXPECT_EQ(pictures.RequestCount("/bots/bot_b.jpg"), 1u);
    EXPECT_EQ(pictures.RequestCount("/bots/bot_b.png"), 1u);

    pictures.SetFile("/bots/bot_b.png", Picture, 200, "image/png");
    button->Click();
    ASSERT_TRUE(WaitFor(ProfilePictureValidator::NoMissingIdsLog));
    // Still 1 from the first check: the second one found the new .png and added no line.
    EXPECT_EQ(Count("bot_b\n"), 1u);
}

TEST_F(PictureCheck, PressedTwiceOnlyTheSecondCheckLogsItsResult) {
    pictures.Hold("/bots/bot_b.jpg");
    button->Click();
    ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return pictures.HeldCount() == 1; }));
    button->Click();
    EXPECT_EQ(Count(ProfilePictureValidator::StartLog), 2u);
    // The first check's request is still held when the second arrives, hence two.
    ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return pictures.HeldCount() == 2; }));
    pictures.Release("/bots/bot_b.jpg");
    ASSERT_TRUE(WaitFor("bot_b\n"));
    // Extra frames give the stopped check time to log a second result if it were still running.
    Frames(30);
    EXPECT_EQ(Count("bot_b\n"), 1u);
    EXPECT_EQ(Count(ProfilePictureValidator::NoMissingIdsLog), 0u);
    EXPECT_EQ(pictures.RequestCount("/bots/bot_b.png"), 1u) << "the stopped check fetched nothing more";
    EXPECT_EQ(pictures.RequestCount("/bots/bot_c.jpg"), 1u);
}

TEST_F(PictureCheck, DisablingTheButtonStopsItsCheck) {
    pictures.Hold("/bots/bot_b.jpg");
    button->Click();
    ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return pictures.HeldCount() == 1; }));
    button->GetGameObject()->SetActive(false);
    pictures.Release("/bots/bot_b.jpg");
    // The wait is expected to run out. After a failed .jpg a running check asks for the .png, so
    // such a request would show that it had gone on.
    EXPECT_FALSE(CorvaTest::PumpFramesUntil(
        GetEngine(), [&] { return pictures.RequestCount("/bots/bot_b.png") > 0; }, 0.5))
        << "the fetch under way ended with the check";
    EXPECT_EQ(Count("bot_b\n"), 0u);
}

}  // namespace
