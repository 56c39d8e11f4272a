/*
 * Checks the on-screen debug readouts for latency, frame numbers, environment and user id. Each
 * test adds a readout, gives it a label and its data source, and then lets frames run or publishes
 * an event before reading the label. Latency is polled at intervals, while the environment text
 * changes through a callback. Tests that destroy a readout also check that it has left no callback
 * or listener behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "HooksFixture.h"
#include "core/environment/BuildEnvironmentRouter.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "devtools/hooks/FramePrinter.h"
#include "match/driver/MatchSeams.h"
#include "platform/debug/Clipboard.h"
#include "platform/engine/Resources.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "services/UserProfileData.h"
#include "simulation/state/GameState.h"
#include "simulation/state/StatesManager.h"
#include "support/SimulationFakes.h"

namespace {

using Corvalis::DevTools::LatencyPrinter;
using Platform::Graphics::Color;

constexpr Color Red{1, 0, 0, 1};
constexpr Color Yellow{1, 0.92156863f, 0.015686275f, 1};
constexpr Color Green{0, 1, 0, 1};

// Returns its own profile by reference, so a test can fill in the user id before handing the
// manager over.
class FakeProfiles final : public Corvalis::Match::IPlayerProfileManager {
public:
    Corvalis::Services::LocalPlayerProfileData& PlayerProfile() override { return profile; }
    Corvalis::Services::LocalPlayerProfileData profile;
};

class Readouts : public HooksTests::HooksTest {
protected:
    // Each label gets a node of its own, so hiding a label does not disable the readout that
    // writes to it.
    Platform::TextComponentBase* Label(const char* name) {
        return Platform::GameObject::Create(name)->AddComponent<Platform::UiText>();
    }
};

TEST_F(Readouts, LatencyShowsWholeMillisecondsEveryHalfSecondInItsColour) {
    std::optional<float> seconds = 0.1f;
    auto* printer = Add<LatencyPrinter>("Latency");
    printer->text = Label("LatencyText");
    // The variable is captured by reference: assigning to it later changes what the next reading
    // returns.
    printer->averageLatencySource = [&seconds] { return seconds; };
    Frames(1);
    EXPECT_EQ(printer->text->GetText(), "100") << "the first reading comes at once";
    EXPECT_EQ(printer->text->GetColor(), Red);

    struct Case {
        float seconds;
        const char* shown;
        Color colour;
    };
    // Milliseconds are cut, not rounded: 0.0999 s is 99.9 ms, shows "99" and is yellow, where
    // rounding would give a red "100". Likewise 0.0491 s shows "49" and is green. Neighbouring
    // cases need different texts, because the check after 20 frames expects the new text to be
    // absent.
    const Case cases[] = {
        {0.0999f, "99", Yellow}, {0.05f, "50", Yellow}, {0.0491f, "49", Green},
        {0.0f, "0", Green},      {1.25f, "1250", Red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        seconds = c.seconds;
        Frames(20);
        EXPECT_NE(printer->text->GetText(), c.shown) << "not before half a second";
        Frames(6);
        EXPECT_EQ(printer->text->GetText(), c.shown);
        EXPECT_EQ(printer->text->GetColor(), c.colour);
    }
    // Without a relay connection the label keeps what it shows.
    seconds.reset();
    // Long enough for another refresh, so the old text stays because there is no reading, not
    // because no refresh was due.
    Frames(26);
    EXPECT_EQ(printer->text->GetText(), "1250");
}

TEST_F(Readouts, LatencyColoursChangeAbove99AndAbove49Milliseconds) {
    EXPECT_EQ(LatencyPrinter::ColourOf(100), Red);
    EXPECT_EQ(LatencyPrinter::ColourOf(99), Yellow);
    EXPECT_EQ(LatencyPrinter::ColourOf(50), Yellow);
    EXPECT_EQ(LatencyPrinter::ColourOf(49), Green);
}

TEST_F(Readouts, WithoutAMatchSceneTheLatencyLabelStaysAsItIs) {
    auto* printer = Add<LatencyPrinter>("Latency");
    printer->text = Label("LatencyText");
    printer->text->SetText("-");
    // No latency source is set and 30 frames cover a refresh, so the dash would be overwritten if
    // a missing match were shown as a number.
    Frames(30);
    EXPECT_EQ(printer->text->GetText(), "-");
}

TEST_F(Readouts, FrameLabelsHideWhenAMatchStartsWhileEnabled) {
    auto* printer = Add<Corvalis::DevTools::FramePrinter>("Frames");
    printer->localFrame = Label("Local");
    printer->opponentFrame = Label("Opponent");
    printer->GetGameObject()->SetActive(false);
    // Published while the printer is inactive. The same event is sent again after activation, so
    // the only difference between the two checks is whether the printer is enabled.
    Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Match::Started{});
    EXPECT_TRUE(printer->localFrame->GetGameObject()->ActiveSelf()) << "disabled: not listening";
    printer->GetGameObject()->SetActive(true);
    Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Match::Started{});
    EXPECT_FALSE(printer->localFrame->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(printer->opponentFrame->GetGameObject()->ActiveSelf());
    // Without a match driver there is no frame to show.
    printer->localFrame->SetText("?");
    printer->UpdateFrames();
    EXPECT_EQ(printer->localFrame->GetText(), "?");
    CorvaTest::FakeMatchDriver driver;
    // The reference leads to the history the driver holds, so the key frame written next is what
    // the printer reads.
    Corvalis::Simulation::StatesManager& history = driver.Prepare(GameState{});
    history.LastKeyFrame = 12;
    printer->UpdateFrames();
    EXPECT_EQ(printer->localFrame->GetText(), "12");
}

TEST_F(Readouts, TheEnvironmentTextFollowsTheSelectedEnvironment) {
    CorvaTest::TempDir folder;
    Orvex::Core::BuildEnvironmentRouter::RegisterDataType();
    std::vector<std::string> written;
    // Writes one data file and remembers its name, so that the end of the test can unregister each
    // one.
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(folder.Path() / (name + ".json")) << text;
        written.push_back(name);
    };
    std::string list;
    for (const char* name : {"Development", "Testing", "Staging", "Production"}) {
        write(std::string(name) + "Settings",
              R"({"type":"BuildEnvironmentSettings","data":{"displayName":")" + std::string(name) + " env" +
                  R"("}})");
        // Builds the quoted, comma-separated list for the router file; the comma is left out
        // before the first name.
        list += std::string(list.empty() ? "" : ",") + "\"" + name + "Settings\"";
    }
    write("BuildEnvironmentRouter",
          R"({"type":"BuildEnvironmentRouter","data":{"buildEnvironment":"Staging","settings":[)" + list +
              "]}}");
    Platform::Resources::AddDataFolder(folder.Path());

    auto* readout = Add<Corvalis::DevTools::DevelopmentEnvironmentDebugText>("Environment");
    readout->text = Label("EnvironmentText");
    Frames(1);
    EXPECT_EQ(readout->text->GetText(), "env : Staging env ");
    Orvex::Core::BuildEnvironmentRouter::Instance()->SetBuildEnvironment(
        Orvex::Core::BuildEnvironment::Testing);
    // No frame runs between the switch and this check, so the new text can only come from the
    // router's callback.
    EXPECT_EQ(readout->text->GetText(), "env : Testing env ");
    Platform::Object::DestroyImmediate(readout);
    EXPECT_EQ(Orvex::Core::BuildEnvironmentRouter::Instance()->CallbackCount(), 0u);
    // These registrations belong to Resources and not to the temporary folder, so they are removed
    // by name.
    for (const auto& name : written) Platform::Resources::Unregister(name);
}

TEST_F(Readouts, TheUserIdTextShowsTheIdAndAClickCopiesIt) {
    FakeProfiles profiles;
    profiles.profile.UserID = "u-42";
    auto* readout = Add<Corvalis::DevTools::UserIdDebugText>("UserId");
    readout->text = Label("UserIdText");
    readout->button = readout->GetGameObject()->AddComponent<Platform::Button>();
    readout->Construct(&profiles);
    Frames(1);
    EXPECT_EQ(readout->text->GetText(), "user : u-42");
    readout->button->Click();
    EXPECT_EQ(Platform::Debug::Clipboard::Text(), "u-42");
    // Taken before the readout is destroyed, because its own field cannot be used afterwards. The
    // button is a separate component on the same node and lives on, which allows its listeners to
    // be counted.
    Platform::Button* button = readout->button.Get();
    EXPECT_EQ(button->ListenerCount(), 1u);
    Platform::Object::DestroyImmediate(readout);
    EXPECT_EQ(button->ListenerCount(), 0u);
}

}  // namespace
