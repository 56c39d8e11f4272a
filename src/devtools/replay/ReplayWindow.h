#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/util/EventSource.h"
#include "ui/UICanvasBasedUIComponent.h"

namespace Platform {
class Button;
class Dropdown;
class Slider;
}  // namespace Platform

namespace Corvalis::Simulation {
class StatesManager;
}

namespace Corvalis::DevTools {

// The match a replay window works on. Main thread.
class IReplayMatch {
public:
    virtual ~IReplayMatch() = default;
    // The match's frame history; null when no match is loaded.
    [[nodiscard]] virtual Simulation::StatesManager* History() = 0;
    // The match stops stepping / steps again.
    virtual void Stop() = 0;
    virtual void Play() = 0;
    // The match's views show the history's newest frame.
    virtual void RefreshView() = 0;

    // The match driver of the match scene (MatchManager::Instance()) with the
    // installed game view (MatchServices::Current().GameView): no history
    // outside a match scene. Process-wide; holds nothing.
    [[nodiscard]] static IReplayMatch& CurrentMatch();
};

}  // namespace Corvalis::DevTools

namespace Corvalis::UI {

// The developer window that freezes the match and turns its history into a
// clip: a frames slider to scrub, trim its ends and play it again, a list of
// the clips saved in the persistent data folder, and saving and loading
// them. Opened through the registry entry "Replay" (layer Window, not
// cached); its object template is "Windows/Replay".
//
// Slider values are frames; the slider's bounds are the clip. While
// replaying, each fixed step simulates the history's next frame from the
// stored inputs until the slider's maximum, and the slider does not react to
// touch. The match is `match` (the current match driver when not set; it
// outlives the window). Main thread.
class ReplayWindow final : public Orvex::UI::UICanvasBasedUIComponent {
public:
    static constexpr const char* RecordFileExtension = ".rec";
    static constexpr const char* UnsavedOption = "Unsaved";
    static constexpr const char* RecordFilePrefix = "Rec_";

    // Set in the template; borrowed, weakly held.
    Platform::Handle<Platform::Slider> framesSlider;
    Platform::Handle<Platform::Dropdown> filesDropdown;
    Platform::Handle<Platform::Button> trimLeftButton;
    Platform::Handle<Platform::Button> trimRightButton;
    Platform::Handle<Platform::Button> playButton;
    Platform::Handle<Platform::Button> saveButton;
    Platform::Handle<Platform::Button> closeButton;

    // True for the live clip ("Unsaved"), false for a file's.
    Platform::EventSource<bool> OnReplayModeChangeEvent;
    bool isReplaying = false;
    DevTools::IReplayMatch* match = nullptr;

    // Shown: with a match, it stops stepping, the slider takes the history's
    // limits and the file list is read. Hidden: with a match, it steps again.
    [[nodiscard]] Platform::Task<void> OnUIEnter() override;
    [[nodiscard]] Platform::Task<void> OnUIExit(bool fromTopOfStack) override;

    // Slider maximum = the history's last key frame, minimum = the larger of
    // 0 and that frame - MaxHistory, value = maximum; then the view.
    void ResetSliderLimits();
    // "Unsaved", then the names of the folder's "*.rec" files in listing order.
    void RefreshFilesList();
    // Unless replaying: the history's last key frame = the frame (truncated).
    void OnSliderFrameChange(float frame);
    void OnTrimLeftClicked();
    void OnTrimRightClicked();
    // From the slider's minimum: the history goes back there and replays
    // (the rally phase's clock put back to that frame's).
    void OnPlayClicked();
    // Saves [minimum, maximum) to a new file, then reads the list again. The
    // history's out-of-range failure or a file error reaches the caller.
    void OnSaveClicked();
    // Raises OnReplayModeChangeEvent(index == 0); above 0 loads that option's
    // file and plays it. A file that cannot be loaded throws
    // DevTools::ReplayFileException and the history is unchanged.
    void OnFileOptionSelected(int index);
    // The history's stored inputs are dropped.
    void OnCloseClicked();

    // The persistent data folder.
    [[nodiscard]] static std::string GetRecordingsPath();
    // Folder, separator, "Rec_" + local time "dd-MM-yyyy_HH:mm:ss" + ".rec".
    [[nodiscard]] static std::string GetRecordSavingFileName();
    // `simulatedFrame`: the newest frame the history simulated (see
    // GameplayRecord::Create); negative: its last key frame.
    static void SaveReplayToFile(const Simulation::StatesManager& statesManager, std::int32_t minFrame,
                                 std::int32_t maxFrame, std::int32_t simulatedFrame = -1);
    // The clip of the slider's bounds to a new file.
    void Save();
    // The file into the history; the slider takes its frames.
    void Load(const std::string& fileName);

protected:
    void FixedUpdate() override;
    void Update() override;

private:
    // The controls' listeners, made anew each time the window is shown.
    void BindControls();
    [[nodiscard]] DevTools::IReplayMatch& Match();
    [[nodiscard]] Simulation::StatesManager* History();
    void SetLimits(float minimum, float maximum);
    void RefreshView();

    // Set while the window moves the slider itself: its change is not a scrub.
    bool settingLimits = false;
    // The newest frame the history simulated: the last key frame when shown,
    // each replayed frame, a loaded clip's first frame. Scrubbing moves the
    // last key frame but not this.
    std::int32_t simulatedFrame = -1;
    std::vector<Platform::Subscription> subscriptions;
};

}  // namespace Corvalis::UI
