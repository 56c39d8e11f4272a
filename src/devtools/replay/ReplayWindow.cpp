/*
 * Lets a user scrub through the match history, trim it to a clip, play the clip, and save or load
 * it. Control events bound in BindControls call handlers that move the history's LastKeyFrame;
 * during playback FixedUpdate advances the frames and Update redraws them. The handlers share
 * three pieces of state: simulatedFrame is the frame the simulation last reached, while
 * isReplaying and settingLimits keep slider changes made by the code from being taken for
 * scrubbing. Entering the window stops the match and leaving it starts play again, both only when
 * there is a history.
 */
#include "devtools/replay/ReplayWindow.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "devtools/replay/GameplayRecord.h"
#include "match/driver/MatchManager.h"
#include "match/driver/MatchSeams.h"
#include "platform/engine/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/util/WallClock.h"
#include "simulation/rules/AGamePhase.h"
#include "simulation/state/StatesManager.h"
#include "windowscore/Window.h"

namespace Corvalis::DevTools {

namespace {

// Forwards to the match that is running now. The driver and the view are looked up on every call
// and not stored, so a change of match needs no update here. Without a driver, History gives null
// and Stop and Play do nothing.
class CurrentMatchDriver final : public IReplayMatch {
public:
    Simulation::StatesManager* History() override {
        Match::MatchManager* driver = Match::MatchManager::Instance();
        return driver != nullptr ? driver->StateManager() : nullptr;
    }
    void Stop() override {
        if (Match::MatchManager* driver = Match::MatchManager::Instance()) driver->Stop();
    }
    void Play() override {
        if (Match::MatchManager* driver = Match::MatchManager::Instance()) driver->Play();
    }
    void RefreshView() override {
        if (Match::IGameView* view = Match::MatchServices::Current().GameView) view->OnUpdate();
    }
};

}  // namespace

IReplayMatch& IReplayMatch::CurrentMatch() {
    // Created on the first call and shared by all callers; it holds no state of its own.
    static CurrentMatchDriver current;
    return current;
}

}  // namespace Corvalis::DevTools

namespace Corvalis::UI {

namespace {

// Drops the fraction: 59.9 becomes frame 59.
std::int32_t Frame(float value) { return static_cast<std::int32_t>(value); }

}  // namespace

DevTools::IReplayMatch& ReplayWindow::Match() {
    // A match set on the window takes precedence over the running one.
    return match != nullptr ? *match : DevTools::IReplayMatch::CurrentMatch();
}

Simulation::StatesManager* ReplayWindow::History() { return Match().History(); }

void ReplayWindow::BindControls() {
    // OnUIEnter binds on every entry, so the list has to start empty or it would grow with each
    // visit.
    subscriptions.clear();
    if (Platform::Slider* slider = framesSlider.Get())
        subscriptions.push_back(
            slider->OnValueChanged.Subscribe([this](float frame) { OnSliderFrameChange(frame); }));
    if (Platform::Dropdown* dropdown = filesDropdown.Get())
        subscriptions.push_back(
            dropdown->OnValueChanged.Subscribe([this](int index) { OnFileOptionSelected(index); }));
    // Binds one button to one member function and skips a button that is not there. The stored
    // callbacks hold this window's pointer, so they must not be called after it is gone.
    const auto bind = [this](const Platform::Handle<Platform::Button>& button,
                             void (ReplayWindow::*handler)()) {
        if (Platform::Button* b = button.Get())
            subscriptions.push_back(b->SubscribeClick([this, handler] { (this->*handler)(); }));
    };
    bind(trimLeftButton, &ReplayWindow::OnTrimLeftClicked);
    bind(trimRightButton, &ReplayWindow::OnTrimRightClicked);
    bind(playButton, &ReplayWindow::OnPlayClicked);
    bind(saveButton, &ReplayWindow::OnSaveClicked);
    if (Platform::Button* close = closeButton.Get()) {
        // The inputs are cleared before the exit is requested. The result of the exit is dropped
        // on purpose, as a click handler has nothing to wait with.
        subscriptions.push_back(close->SubscribeClick([this] {
            OnCloseClicked();
            if (UI::Window* entry = UI::Window::Replay()) static_cast<void>(entry->ExitTopAsync());
        }));
    }
}

Platform::Task<void> ReplayWindow::OnUIEnter() {
    BindControls();
    if (History() != nullptr) {
        // Comes before the slider is set up, so that the range is taken from a match that was told
        // to stop.
        Match().Stop();
        ResetSliderLimits();
        RefreshFilesList();
    }
    return UICanvasBasedUIComponent::OnUIEnter();
}

Platform::Task<void> ReplayWindow::OnUIExit(bool fromTopOfStack) {
    if (History() != nullptr) Match().Play();
    return UICanvasBasedUIComponent::OnUIExit(fromTopOfStack);
}

void ReplayWindow::SetLimits(float minimum, float maximum) {
    Platform::Slider* slider = framesSlider.Get();
    if (slider == nullptr) return;
    // Moving a limit may change the slider's value. While this is set, OnSliderFrameChange returns
    // early, so LastKeyFrame is not moved by accident.
    settingLimits = true;
    slider->SetMaxValue(maximum);
    slider->SetMinValue(minimum);
    settingLimits = false;
}

void ReplayWindow::ResetSliderLimits() {
    Simulation::StatesManager* history = History();
    Platform::Slider* slider = framesSlider.Get();
    if (history == nullptr || slider == nullptr) return;
    const std::int32_t last = history->LastKeyFrame;
    // The match has run up to its last frame, so playback from an earlier frame starts with a
    // phase clock that belongs to this one.
    simulatedFrame = last;
    // Limits the range to the kept history and to frame 0: with a history of 600, a last frame of
    // 900 gives 300 and a last frame of 200 gives 0.
    const std::int32_t first = std::max(0, last - history->MaxHistory());
    SetLimits(static_cast<float>(first), static_cast<float>(last));
    slider->SetValue(static_cast<float>(last));
    RefreshView();
}

void ReplayWindow::RefreshFilesList() {
    // The unsaved entry takes index 0, which OnFileOptionSelected relies on; files follow from
    // index 1.
    std::vector<std::string> names{UnsavedOption};
    std::error_code error;
    // Uses the error code forms, so a folder that is absent or cannot be read ends the loop
    // without an exception and leaves just the unsaved entry.
    for (std::filesystem::directory_iterator it(GetRecordingsPath(), error), end; !error && it != end;
         it.increment(error)) {
        const std::filesystem::path& path = it->path();
        if (path.extension() == RecordFileExtension) names.push_back(path.filename().string());
    }
    if (Platform::Dropdown* dropdown = filesDropdown.Get()) {
        dropdown->ClearOptions();
        dropdown->AddOptions(names);
    }
}

void ReplayWindow::OnSliderFrameChange(float frame) {
    Simulation::StatesManager* history = History();
    // During playback FixedUpdate moves the slider itself, and writing that value back would
    // interfere with the simulation.
    if (isReplaying || settingLimits || history == nullptr) return;
    // Scrubbing leaves simulatedFrame alone, since nothing is simulated; OnPlayClicked still needs
    // the frame that was really reached.
    history->LastKeyFrame = Frame(frame);
    RefreshView();
}

void ReplayWindow::OnTrimLeftClicked() {
    // Trimming changes just the slider's limit and no history. OnPlayClicked and Save read the
    // limits later.
    if (Platform::Slider* slider = framesSlider.Get()) slider->SetMinValue(slider->Value());
}

void ReplayWindow::OnTrimRightClicked() {
    if (Platform::Slider* slider = framesSlider.Get()) slider->SetMaxValue(slider->Value());
}

void ReplayWindow::OnPlayClicked() {
    Simulation::StatesManager* history = History();
    Platform::Slider* slider = framesSlider.Get();
    if (history == nullptr || slider == nullptr) return;
    // Playback starts at the left limit, not at the slider's current position.
    const std::int32_t first = Frame(slider->MinValue());
    // The phase's clock is the match's: put back the one of the first frame.
    if (const auto& phase = history->GetState(first).GamePhase; phase != nullptr && simulatedFrame >= first)
        phase->ElapsedTime = DevTools::PhaseClockAt(*history, first, simulatedFrame);
    history->LastKeyFrame = first;
    // Must come after the phase clock is computed above, which needs the old value.
    simulatedFrame = first;
    isReplaying = true;
    // Stays locked until FixedUpdate reaches the end of the clip.
    slider->interactable = false;
}

void ReplayWindow::OnSaveClicked() {
    // Saved first, so that the new file appears in the refreshed list.
    Save();
    RefreshFilesList();
}

void ReplayWindow::OnFileOptionSelected(int index) {
    // Raised for every selection and before any loading; true stands for the unsaved entry.
    OnReplayModeChangeEvent.Raise(index == 0);
    if (index <= 0) return;
    Platform::Dropdown* dropdown = filesDropdown.Get();
    if (dropdown == nullptr || static_cast<std::size_t>(index) >= dropdown->Options().size()) return;
    Load(dropdown->Options()[static_cast<std::size_t>(index)].text);
    // Depends on Load having set the slider limits and simulatedFrame, as playback starts from
    // them.
    OnPlayClicked();
}

void ReplayWindow::OnCloseClicked() {
    if (Simulation::StatesManager* history = History()) history->InputMixer.Clear();
}

std::string ReplayWindow::GetRecordingsPath() { return Platform::Application::PersistentDataPath(); }

std::string ReplayWindow::GetRecordSavingFileName() {
    const auto& clock = Platform::WallClock::Current();
    // Adding the offset before the split into day and time moves the date as well: 23:30 UTC with
    // an offset of one hour is 00:30 on the next day.
    const auto local = std::chrono::floor<std::chrono::seconds>(clock.UtcNow() + clock.LocalUtcOffset());
    const auto day = std::chrono::floor<std::chrono::days>(local);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss time{local - day};
    char name[64];
    // The day comes first: 5 March 2031 at 07:08:09 gives 05-03-2031_07:08:09 between the prefix
    // and the extension.
    std::snprintf(name, sizeof name, "%s%02u-%02u-%04d_%02d:%02d:%02d%s", RecordFilePrefix,
                  static_cast<unsigned>(date.day()), static_cast<unsigned>(date.month()),
                  static_cast<int>(date.year()), static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()),
                  RecordFileExtension);
    return (std::filesystem::path(GetRecordingsPath()) / name).string();
}

void ReplayWindow::SaveReplayToFile(const Simulation::StatesManager& statesManager, std::int32_t minFrame,
                                    std::int32_t maxFrame, std::int32_t simulatedFrame) {
    const DevTools::GameplayRecord record =
        DevTools::GameplayRecord::Create(statesManager, minFrame, maxFrame, simulatedFrame);
    DevTools::SaveReplayFile(GetRecordSavingFileName(), record);
}

void ReplayWindow::Save() {
    Simulation::StatesManager* history = History();
    Platform::Slider* slider = framesSlider.Get();
    if (history == nullptr || slider == nullptr) return;
    // The trimmed limits decide what is saved: limits of 120 and 180 pass exactly those frames,
    // wherever the slider stands.
    SaveReplayToFile(*history, Frame(slider->MinValue()), Frame(slider->MaxValue()), simulatedFrame);
}

void ReplayWindow::Load(const std::string& fileName) {
    Simulation::StatesManager* history = History();
    if (history == nullptr) return;
    const DevTools::GameplayRecord record = DevTools::LoadReplayFile(GetRecordingsPath(), fileName, *history);
    // Nothing after the clip's first frame has been simulated yet, so the phase clock is worked
    // out from that frame when playback starts.
    simulatedFrame = record.InitialStateFrame;
    SetLimits(static_cast<float>(record.InitialStateFrame), static_cast<float>(record.FinalStateFrame));
}

void ReplayWindow::FixedUpdate() {
    Simulation::StatesManager* history = History();
    Platform::Slider* slider = framesSlider.Get();
    if (!isReplaying || history == nullptr || slider == nullptr) return;
    history->FrameUpdate();
    simulatedFrame = history->LastKeyFrame;
    // May raise OnSliderFrameChange, which ignores it because isReplaying is still set; the flag
    // is therefore cleared only further down.
    slider->SetValue(static_cast<float>(history->LastKeyFrame));
    // At or past the maximum: a clip of one frame (minimum = maximum) ends
    // after its one step instead of running on.
    if (history->LastKeyFrame >= Frame(slider->MaxValue())) {
        isReplaying = false;
        slider->interactable = true;
        // Update stops redrawing once isReplaying is false, so the final frame has to be drawn
        // here.
        RefreshView();
    }
}

void ReplayWindow::Update() {
    // Outside playback the handlers redraw when they change the frame.
    if (isReplaying) RefreshView();
}

void ReplayWindow::RefreshView() { Match().RefreshView(); }

}  // namespace Corvalis::UI
