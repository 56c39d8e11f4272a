#pragma once

namespace Corvalis::Match {
class IPlayerProfileManager;
}
namespace Orvex::UI {
class IButtonClickSound;
}
namespace Platform::Http {
class IHttpClient;
}

namespace Corvalis::Headless {

class HeadlessGameWindows;
class HeadlessSetBreakWindows;

// The process-wide seams a headless application fills: the set break's
// windows, the characters' and the match's window seams (with the match's
// profile manager), the picture fetcher's HTTP client and the buttons' click
// sound. Every member is borrowed and must stay until Remove. Main thread.
struct HeadlessProcessSeams {
    HeadlessGameWindows* Windows = nullptr;
    HeadlessSetBreakWindows* SetBreakWindows = nullptr;
    Match::IPlayerProfileManager* Profiles = nullptr;
    Platform::Http::IHttpClient* Http = nullptr;
    Orvex::UI::IButtonClickSound* ButtonSound = nullptr;

    void Install() const;
    // Empties those seams again (the set-break windows and the click sound
    // only while they are still these).
    void Remove() const;
};

}  // namespace Corvalis::Headless
