/*
 * Tests the replay window against a real simulated match: trimming, saving, loading and replaying
 * clips of its history. PlayLiveTo builds a match and steps it with scripted keys while
 * LiveStepper stores a digest of each frame; the window then works on that history through
 * FakeReplayMatch. During a replay the stepper stops driving and merely records digests, so a
 * replayed frame can be compared with the live one. Both runs use the same script, start state and
 * restarted clock, without which the digests could not match. Tests call Show after PlayLiveTo so
 * that the window opens on the current history.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "devtools/replay/GameplayRecord.h"
#include "devtools/replay/ReplayFile.h"
#include "devtools/replay/ReplayWindow.h"
#include "devtools/replay/ReplayWindowTemplates.h"
#include "options/OptionValue.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/util/WallClock.h"
#include "simulation/phases/GamePhaseController.h"
#include "simulation/phases/RallyPhases.h"
#include "simulation/player/PlayerController.h"
#include "simulation/rules/GameEndConditionFactory.h"
#include "simulation/rules/GameRulesController.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/StatesManager.h"
#include "simulation/tuning/ParameterSets.h"
#include "support/SimulationFakes.h"

namespace {

namespace D = Corvalis::DevTools;
using Corvalis::DevTools::OptionValue;
using Corvalis::Simulation::GameSettings;
using Corvalis::Simulation::StatesManager;
using Corvalis::UI::ReplayWindow;
using Orvex::Corvalis::Debug::GeneralParameters;

// The match the window works on: the test's history, with the calls counted.
class FakeReplayMatch final : public D::IReplayMatch {
public:
    // Stays null until PlayLiveTo sets it, which gives the tests a window without a match.
    StatesManager* history = nullptr;
    int stops = 0;
    int plays = 0;
    int refreshes = 0;
    StatesManager* History() override { return history; }
    void Stop() override { ++stops; }
    void Play() override { ++plays; }
    void RefreshView() override { ++refreshes; }
};

// Steps the live match inside the engine's fixed step, as the match driver
// does: the keys scripted for the next frame, the frame, its events.
class LiveStepper final : public Platform::Component {
public:
    CorvaTest::FakeMatchDriver* driver = nullptr;
    const std::map<std::int32_t, std::vector<InputKey>>* script = nullptr;
    bool live = false;
    // While set, the newest frame's digest after each engine frame (the
    // replay window steps in its own fixed step).
    bool recordReplay = false;
    // Keyed by key frame and filled by both the live run and the replay, so a test copies the live
    // digests and clears the map before it starts recording.
    std::map<std::int32_t, std::uint64_t> digests;

    void Update() override {
        if (!recordReplay) return;
        const StatesManager& history = *driver->StateManager();
        digests[history.LastKeyFrame] = D::StateDigest(history.GetLastGameStateReadonly());
    }

    // Looks up the keys by the newest frame before advancing: a key for frame 100 is fed while 100
    // is the newest and acts in the step to 101. That is why a clip ending at 160 needs keys up to
    // 159 and no further.
    void FixedUpdate() override {
        if (!live) return;
        StatesManager& history = *driver->StateManager();
        if (const auto keys = script->find(history.LastKeyFrame); keys != script->end()) {
            // Hands the mixer a copy of each key, so the script stays as it was for a second run.
            for (const InputKey& key : keys->second)
                history.InputMixer.AddInput(std::make_shared<InputKey>(key));
        }
        history.UpdateNextFrame();
        driver->GameEvents().OnUpdate(history.LastKeyFrame);
        driver->GameEvents().OnLateUpdate();
        // Taken after the frame's events, so the digest covers what their handlers did to the
        // state.
        digests[history.LastKeyFrame] = D::StateDigest(history.GetLastGameStateReadonly());
    }
};

InputKey Key(std::int32_t player, std::int32_t frame, char button) {
    InputKey key(player, frame);
    key.Left = button == 'L';
    key.Right = button == 'R';
    key.ClearShot = button == 'C';
    return key;
}

// Both players' keys: moves around the trim frames 100 and 160, player 0's
// hand serve at 200 and player 1 moving in and returning it.
std::map<std::int32_t, std::vector<InputKey>> Script() {
    std::map<std::int32_t, std::vector<InputKey>> keys;
    for (const auto& [player, frame, button] : std::vector<std::tuple<int, int, char>>{
             {0, 99, 'R'}, {0, 100, 'R'}, {1, 120, 'L'}, {0, 159, 'L'}, {0, 160, 'L'}, {0, 200, 'C'}}) {
        // Frames 99 and 160 lie just outside the clip from 100 to 160, and 100 and 159 just
        // inside, so an error of one frame at either end changes the saved keys.
        keys[frame].push_back(Key(player, frame, button));
    }
    for (int frame = 210; frame < 240; ++frame) keys[frame].push_back(Key(1, frame, 'L'));
    for (int frame = 245; frame < 255; ++frame) keys[frame].push_back(Key(1, frame, 'C'));
    for (int frame = 300; frame < 330; ++frame) keys[frame].push_back(Key(0, frame, 'R'));
    return keys;
}

class ReplayWindowTest : public CorvaTest::SimulationTest {
protected:
    ReplayWindowTest() {
        GameSettings::SetMaxScore(3);
        GeneralParameters::ScoreDifferenceToWinSet().SetValue(OptionValue(std::int32_t{2}));
        GeneralParameters::SetScoreToWinGame().SetValue(OptionValue(std::int32_t{2}));
        GeneralParameters::SetDifferenceToWinGame().SetValue(OptionValue(std::int32_t{1}));
        GeneralParameters::GameMode().SetValue(OptionValue(std::string("set")));
        MatchRuleController::SetRules({false, true, "tier1"});
        Platform::WallClock::SetCurrent(&clock);
        // The clock is set to 13:07:09 UTC with a local offset of one hour, which gives the
        // 14:07:09 in SavedName. It stands still unless a test advances it, so file names are
        // predictable.
        clock.Set(std::chrono::sys_days{std::chrono::year{2026} / 3 / 5} + std::chrono::hours{13} +
                  std::chrono::minutes{7} + std::chrono::seconds{9});
        clock.SetLocalUtcOffset(std::chrono::hours{1});
        Platform::GameObject* node = Platform::GameObject::Create("Replay");
        // The window's parts must be built on the node before the component and its slider and
        // dropdown can be fetched from it.
        D::ReplayWindowTemplates::Build(*node);
        window = node->GetComponent<ReplayWindow>();
        window->match = &match;
        slider = window->framesSlider.Get();
        dropdown = window->filesDropdown.Get();
        stepper = Platform::GameObject::Create("Stepper")->AddComponent<LiveStepper>();
        stepper->driver = &driver;
        stepper->script = &script;
    }
    // The process-wide clock points at a member of this fixture and must be released before that
    // member is destroyed.
    ~ReplayWindowTest() override { Platform::WallClock::SetCurrent(nullptr); }

    // A new match from its first state, the engine's game clock from 0 (the
    // action timing reads it), played live to `frame`.
    StatesManager& PlayLiveTo(std::int32_t frame) {
        // A second run in the same test must start from the same game time as the first, or its
        // action timing and therefore its digests would differ.
        GetEngine().RestartGameClock();
        GameState initial = CorvaTest::MakeMatchState(std::make_shared<CorvaTest::FakeCorvaAvatar>(),
                                                      std::make_shared<CorvaTest::FakeCorvaAvatar>());
        // The ball goes to player 0 and is placed at that player's serve position, so the key
        // scripted for frame 200 can start the rally.
        initial.PlayerIdWithBall = 0;
        initial.BallState.Position =
            Corvalis::Gameplay::Rules::GameRulesController::GetBallServeSpawnPosition(initial, 0);
        Gameplay::Phases::GamePhaseController::SetPhase(std::make_shared<Gameplay::Phases::Repositioning>(),
                                                        initial, driver.GameEvents());
        Corvalis::Simulation::GameControllerHooks hooks;
        hooks.CreatePlayerController = &Corvalis::Simulation::PlayerController::Create;
        hooks.RulesStep = &Corvalis::Gameplay::Rules::GameRulesController::StepFrame;
        StatesManager& history = driver.Prepare(initial, std::move(hooks));
        match.history = &history;
        // Removes the digests of an earlier run; a test that needs them copies them before calling
        // this again.
        stepper->digests.clear();
        stepper->live = true;
        // One fixed step a frame: `frame` frames reach it, with room to spare.
        EXPECT_TRUE(FramesUntil([&] { return history.LastKeyFrame >= frame; }, frame + 100))
            << "the live match never reached key frame " << frame << " (at " << history.LastKeyFrame << ")";
        // Stops the stepping, so from here on the history moves only when the test or the window
        // moves it.
        stepper->live = false;
        return history;
    }

    void Show() { (void)window->OnUIEnter(); }

    // The dropdown's option names after "Unsaved".
    std::vector<std::string> Files() const {
        // Copies all options in display order, with the leading "Unsaved" included.
        std::vector<std::string> names;
        for (const auto& option : dropdown->Options()) names.push_back(option.text);
        return names;
    }

    static std::string Folder() { return Platform::Application::PersistentDataPath(); }

    static D::ReplayFileContent ReadFile(const std::string& name) {
        // Binary mode keeps the bytes exactly as written. A file that is missing yields no bytes,
        // which the decoder reports as an error, so the check below catches that too.
        std::ifstream in(std::filesystem::path(Folder()) / name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto read =
            D::DecodeReplayFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        EXPECT_TRUE(read.Ok()) << D::ReplayFileErrorText(read.error);
        return read.content;
    }

    // Scrubs to `min` and `max`, trimming there, and saves.
    void SaveClip(float min, float max) {
        // Trims the right end first and the left end second, so the last scrub goes to `min`. A
        // trim narrows the slider, so a second clip has to lie within the first, as 120 to 140
        // does within 100 to 160.
        slider->Drag(max);
        window->OnTrimRightClicked();
        slider->Drag(min);
        window->OnTrimLeftClicked();
        window->OnSaveClicked();
    }

    // Runs fixed steps until the replay stops (at most `maxFrames`).
    int ReplayToEnd(int maxFrames = 1000) {
        // The limit keeps a replay that does not stop from hanging the test. Without reaching it,
        // the result is the number of frames the replay took.
        int frames = 0;
        while (window->isReplaying && frames < maxFrames) {
            Frames(1);
            ++frames;
        }
        return frames;
    }

    static constexpr const char* SavedName = "Rec_05-03-2026_14:07:09.rec";

    Platform::ManualWallClock clock;
    CorvaTest::FakeStatsEnvironment statsEnvironment;
    CorvaTest::FakeMatchDriver driver;
    FakeReplayMatch match;
    std::map<std::int32_t, std::vector<InputKey>> script = Script();
    ReplayWindow* window = nullptr;
    Platform::Slider* slider = nullptr;
    Platform::Dropdown* dropdown = nullptr;
    LiveStepper* stepper = nullptr;
};

TEST_F(ReplayWindowTest, ShowingStopsTheMatchAndOpensTheSliderOnTheHistory) {
    StatesManager& history = PlayLiveTo(5);
    struct Case {
        std::int32_t lastKeyFrame;
        float min;
        float max;
    };
    // The slider covers at most the latest 600 frames: 1000 opens at 400, while 250 and 600 open
    // at 0 because there is nothing before the first frame.
    for (const Case c : {Case{1000, 400, 1000}, Case{250, 0, 250}, Case{600, 0, 600}}) {
        SCOPED_TRACE(c.lastKeyFrame);
        // Set by hand, as the slider's range depends on this number and the frames need not be
        // played.
        history.LastKeyFrame = c.lastKeyFrame;
        const int stops = match.stops;
        Show();
        EXPECT_EQ(match.stops, stops + 1);
        EXPECT_EQ(slider->MinValue(), c.min);
        EXPECT_EQ(slider->MaxValue(), c.max);
        EXPECT_EQ(slider->Value(), c.max);
        // The slider is put on the newest frame, so opening the window must not move the history.
        EXPECT_EQ(history.LastKeyFrame, c.lastKeyFrame);
    }
    (void)window->OnUIExit(true);
    EXPECT_EQ(match.plays, 1);
}

TEST_F(ReplayWindowTest, WithoutAMatchShowingAndHidingDoNothing) {
    // No live match was played, so the window finds no history and neither stops nor resumes
    // anything.
    Show();
    (void)window->OnUIExit(true);
    EXPECT_EQ(match.stops + match.plays, 0);
    EXPECT_TRUE(dropdown->Options().empty());
    window->OnPlayClicked();
    EXPECT_FALSE(window->isReplaying);
}

TEST_F(ReplayWindowTest, TheFileListStartsWithUnsavedAndListsOnlyReplayFiles) {
    PlayLiveTo(5);
    // The contents are not a valid replay: the list goes by file name, and a file is decoded only
    // when it is loaded.
    for (const char* name : {"Rec_a.rec", "notes.txt", "Rec_b.rec"})
        std::ofstream(std::filesystem::path(Folder()) / name) << "x";
    Show();
    std::vector<std::string> names = Files();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "Unsaved");
    // A directory is read in no fixed order, so the names are sorted before comparing; "Unsaved"
    // is left out of the sort because its first place is part of the check.
    std::sort(names.begin() + 1, names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Unsaved", "Rec_a.rec", "Rec_b.rec"}));
}

TEST_F(ReplayWindowTest, ScrubbingMovesTheHistoryUnlessReplaying) {
    StatesManager& history = PlayLiveTo(300);
    Show();
    // The fraction is dropped: 120.7 gives frame 120, where rounding would give 121.
    slider->Drag(120.7f);
    EXPECT_EQ(history.LastKeyFrame, 120);
    const int refreshes = match.refreshes;
    window->OnPlayClicked();
    slider->Drag(200);
    EXPECT_EQ(slider->Value(), 120.7f) << "the slider does not react to touch while replaying";
    // Setting the value from code is not blocked the way touch is, so the window itself must
    // ignore the change while it replays.
    slider->SetValue(130);
    EXPECT_EQ(history.LastKeyFrame, 0)
        << "a replay starts from the slider's minimum; a set value is no scrub then";
    EXPECT_EQ(match.refreshes, refreshes);
}

TEST_F(ReplayWindowTest, TrimmingAndSavingKeepsOnlyTheClipsFramesAndInputs) {
    StatesManager& history = PlayLiveTo(300);
    // Taken straight from the history before the window trims or scrubs it, as the reference for
    // the state that the file must hold.
    const D::RecordedState frame100 = D::ToFileContent(D::GameplayRecord::Create(history, 100, 100)).state;
    Show();
    SaveClip(100, 160);
    EXPECT_EQ(Files(), (std::vector<std::string>{"Unsaved", SavedName}));
    const D::ReplayFileContent saved = ReadFile(SavedName);
    EXPECT_EQ(saved.InitialStateFrame, 100);
    EXPECT_EQ(saved.FinalStateFrame, 160);
    EXPECT_EQ(saved.state, frame100);
    // Frames 99 and 160 are outside; player 0's keys first, then player 1's.
    const std::vector<InputKey> expected = {Key(0, 100, 'R'), Key(0, 159, 'L'), Key(1, 120, 'L')};
    EXPECT_EQ(saved.PlayersInput, expected);
}

TEST_F(ReplayWindowTest, TwoSavesInOneSecondShareTheNameAndTheSecondWins) {
    PlayLiveTo(300);
    Show();
    SaveClip(100, 160);
    // From 09.000 to 09.900 seconds: still the same second, and the file name has no finer part.
    clock.Advance(std::chrono::milliseconds(900));
    SaveClip(120, 140);
    EXPECT_EQ(Files(), (std::vector<std::string>{"Unsaved", SavedName}));
    // The start frame shows whose content is on disk: 120 is from the second save, 100 would be
    // from the first.
    EXPECT_EQ(ReadFile(SavedName).InitialStateFrame, 120);
}

TEST_F(ReplayWindowTest, ASaveFromAFrameTheHistoryLeftFailsAndWritesNothing) {
    // At frame 700 a history of 600 frames reaches back to 100, so frame 50 is no longer held
    // although 650 is.
    StatesManager& history = PlayLiveTo(700);
    Show();
    EXPECT_THROW(ReplayWindow::SaveReplayToFile(history, 50, 650), Platform::ArgumentOutOfRangeException);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(Folder()) / SavedName));
}

// Within the match it was cut from, with the rally phase's clock put back
// (nothing else of what the match keeps once changed in those frames), the
// clip plays its frames again as they were played.
TEST_F(ReplayWindowTest, PlayingReplaysFromTheMinimumToTheMaximumAndStops) {
    StatesManager& history = PlayLiveTo(300);
    // A copy, because the stepper's map is cleared and filled again by the replay.
    const std::map<std::int32_t, std::uint64_t> live = stepper->digests;
    Show();
    SaveClip(100, 160);
    stepper->digests.clear();
    // Switched on before the replay starts so that its first step is recorded too.
    stepper->recordReplay = true;
    window->OnPlayClicked();
    EXPECT_EQ(history.LastKeyFrame, 100);
    EXPECT_FALSE(slider->interactable);
    // One step for each frame from 100 to 160. The start frame itself is not stepped, so the 60
    // digests are those of frames 101 to 160.
    EXPECT_EQ(ReplayToEnd(), 60);
    EXPECT_FALSE(window->isReplaying);
    EXPECT_TRUE(slider->interactable);
    EXPECT_EQ(history.LastKeyFrame, 160);
    EXPECT_EQ(slider->Value(), 160);
    ASSERT_EQ(stepper->digests.size(), 60u);
    for (const auto& [frame, digest] : stepper->digests) {
        SCOPED_TRACE(frame);
        // Stops at the first frame that differs, since the frames after it build on that one and
        // would differ as a consequence.
        ASSERT_EQ(digest, live.at(frame));
    }
}

// The clip of a rally is saved after the live run went on; a second run of
// the same match stands at the clip's first frame with that frame's slot
// spoilt and its own inputs; loading the file and letting it play gives
// every frame of the live run's clip, up to the slider's maximum.
TEST_F(ReplayWindowTest, ALoadedClipReplaysTheLiveRunsFramesToTheSliderMaximum) {
    PlayLiveTo(400);
    const std::map<std::int32_t, std::uint64_t> live = stepper->digests;
    Show();
    SaveClip(190, 340);
    const D::ReplayFileContent saved = ReadFile(SavedName);
    // Guards against an empty clip: player 0's serve, player 1's 30 moves and 10 returns and
    // player 0's 30 later moves make 71 keys between 190 and 340.
    ASSERT_GT(saved.PlayersInput.size(), 60u);

    StatesManager& second = PlayLiveTo(190);
    // Both runs must agree up to this frame; otherwise a difference after loading would say
    // nothing about the file.
    ASSERT_EQ(stepper->digests.at(190), live.at(190));
    // With the slot spoilt, the replay can match the live run only if its first state comes from
    // the file.
    second.GetState(190).BallState.Position = {};
    // A key that the live run did not have. If loading kept it beside the file's keys, player 1
    // would move differently after frame 200.
    second.InputMixer.AddInput(std::make_shared<InputKey>(Key(1, 200, 'R')));
    Show();
    std::vector<bool> modes;
    const auto listening =
        window->OnReplayModeChangeEvent.Subscribe([&](bool unsaved) { modes.push_back(unsaved); });
    stepper->digests.clear();
    stepper->recordReplay = true;
    dropdown->Show();
    // Entry 0 is "Unsaved", so entry 1 is the saved clip. Choosing it loads the file and starts
    // the replay without a press of play.
    dropdown->Select(1);
    EXPECT_EQ(modes, std::vector<bool>{false});
    EXPECT_TRUE(window->isReplaying);
    EXPECT_EQ(slider->MinValue(), 190);
    EXPECT_EQ(slider->MaxValue(), 340);
    // 340 minus 190: the replay stops at the clip's end, not at frame 400 where the live run
    // ended.
    EXPECT_EQ(ReplayToEnd(), 150);
    EXPECT_EQ(second.LastKeyFrame, 340);
    EXPECT_EQ(slider->Value(), 340);
    ASSERT_EQ(stepper->digests.size(), 150u);
    for (const auto& [frame, digest] : stepper->digests) {
        SCOPED_TRACE(frame);
        ASSERT_EQ(digest, live.at(frame));
    }
    EXPECT_EQ(D::StateDigest(second.GetLastGameStateReadonly()), live.at(340));
}

TEST_F(ReplayWindowTest, SelectingUnsavedRaisesTheLiveModeAndLoadsNothing) {
    StatesManager& history = PlayLiveTo(300);
    Show();
    SaveClip(100, 160);
    // A frame outside the clip, so a load or a replay of it would visibly move the history.
    history.LastKeyFrame = 250;
    std::vector<bool> modes;
    const auto listening =
        window->OnReplayModeChangeEvent.Subscribe([&](bool unsaved) { modes.push_back(unsaved); });
    window->OnFileOptionSelected(0);
    // The event carries true for "Unsaved" and false for a file, as in the loading test above.
    EXPECT_EQ(modes, std::vector<bool>{true});
    EXPECT_FALSE(window->isReplaying);
    EXPECT_EQ(history.LastKeyFrame, 250);
}

TEST_F(ReplayWindowTest, ClosingDropsTheStoredInputs) {
    StatesManager& history = PlayLiveTo(300);
    Show();
    window->OnCloseClicked();
    // Both players had keys stored before this: the script presses buttons for each of them before
    // frame 300.
    EXPECT_TRUE(history.InputMixer.PlayerInputs()[0].empty());
    EXPECT_TRUE(history.InputMixer.PlayerInputs()[1].empty());
}

// Files the window refuses: the load throws, and the history (its newest
// frame, the slot the file names, the stored keys) is as it was.
TEST_F(ReplayWindowTest, ABadFileIsRefusedAndLeavesTheHistoryAsItWas) {
    StatesManager& history = PlayLiveTo(300);
    Show();
    SaveClip(100, 160);
    std::ifstream in(std::filesystem::path(Folder()) / SavedName, std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The offset of player 0's key count: the file's end minus both lists.
    const D::ReplayFileContent content = ReadFile(SavedName);
    // The script's keys inside the clip: player 0 at 100 and 159, player 1 at 120. The offset
    // below depends on these counts, so they are asserted first.
    const std::size_t keys0 = 2, keys1 = 1;
    ASSERT_EQ(content.PlayersInput.size(), keys0 + keys1);
    // The first byte of player 0's first key, found from the end: player 1's list takes a count of
    // 4 bytes and one key of 5, player 0's two keys take 10, so it lies 19 bytes before the end.
    const std::size_t firstKey = good.size() - (4 + 5 * keys1) - 5 * keys0;
    std::string wrongVersion = good;
    wrongVersion[8] = 2;
    std::string outOfOrder = good;
    // Player 0's second key (frame 159) moved before its first (100).
    outOfOrder[firstKey + 5] = 50;
    // A key begins with its frame, low byte first, so 50 and 0 make frame 50, which is below the
    // first key's 100.
    outOfOrder[firstKey + 6] = 0;
    std::string outsideClip = good;
    // Moves the first key to frame 160, the clip's exclusive end. The high byte is already 0, so
    // changing the low one is enough.
    outsideClip[firstKey] = static_cast<char>(160);
    std::string frames = good;
    // FinalStateFrame far past one history length.
    frames[16] = 0;
    // With the low byte 0 and the next 0x10 the final frame becomes 4096, against a start of 100.
    frames[17] = 0x10;
    struct Case {
        const char* name;
        std::string bytes;
        D::ReplayFileError error;
    };
    // Each file differs from the good one by a single defect, except for the last, which is not a
    // replay. The error code must name that defect, so the order in which the decoder checks
    // matters here.
    const Case cases[] = {
        {"Rec_truncated.rec", good.substr(0, good.size() - 3), D::ReplayFileError::Truncated},
        {"Rec_cut_state.rec", good.substr(0, 60), D::ReplayFileError::Truncated},
        {"Rec_oversized.rec", good + std::string(D::MaxFileBytes, '\0'), D::ReplayFileError::TooLarge},
        {"Rec_version.rec", wrongVersion, D::ReplayFileError::WrongVersion},
        {"Rec_order.rec", outOfOrder, D::ReplayFileError::BadInputs},
        {"Rec_outside.rec", outsideClip, D::ReplayFileError::BadInputs},
        {"Rec_frames.rec", frames, D::ReplayFileError::BadFrames},
        {"Rec_trailing.rec", good + "x", D::ReplayFileError::TrailingBytes},
        {"Rec_other.rec", "not a replay at all", D::ReplayFileError::NotAReplay},
    };
    // Frame 250 is neither the clip's start nor its end, so a load that failed halfway would show
    // in the history.
    history.LastKeyFrame = 250;
    const std::uint64_t newest = D::StateDigest(history.GetLastGameStateReadonly());
    const std::uint64_t slot = D::StateDigest(history.GetState(100));
    // Copies the lists, so the sizes compared after each refused load are those from before it.
    const auto inputs = history.InputMixer.PlayerInputs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is loaded.
        std::ofstream(std::filesystem::path(Folder()) / c.name, std::ios::binary) << c.bytes;
        try {
            window->Load(c.name);
            ADD_FAILURE() << "loaded";
        } catch (const D::ReplayFileException& e) {
            EXPECT_EQ(e.Error(), c.error) << e.what();
        }
        // Checked after each refusal: the file has to be judged as a whole before anything of it
        // reaches the history.
        EXPECT_EQ(history.LastKeyFrame, 250);
        EXPECT_EQ(D::StateDigest(history.GetLastGameStateReadonly()), newest);
        EXPECT_EQ(D::StateDigest(history.GetState(100)), slot);
        EXPECT_EQ(history.InputMixer.PlayerInputs()[0].size(), inputs[0].size());
        EXPECT_EQ(history.InputMixer.PlayerInputs()[1].size(), inputs[1].size());
        EXPECT_FALSE(window->isReplaying);
    }
    // Names that lead out of the folder or into another one, or that name no file, are refused
    // with the same exception type as a bad file.
    for (const char* name : {"../Rec_x.rec", "sub/Rec_x.rec", "..", ""}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(window->Load(name), D::ReplayFileException);
    }
    EXPECT_EQ(history.LastKeyFrame, 250);
}

}  // namespace
