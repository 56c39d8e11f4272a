#pragma once

namespace Corvalis::Install {
class GameSetBreakWindows;
class GameWindows;
}  // namespace Corvalis::Install
namespace Corvalis::Match {
class IPendingPurchaseSkipList;
class IPlayerProfileManager;
}  // namespace Corvalis::Match
namespace Corvalis::UI {
class GameWindowServices;
}
namespace Orvex::UI {
class IButtonClickSound;
}
namespace Platform::Http {
class IHttpClient;
}

namespace Corvalis::Headless {

// The process-wide seams a headless application fills: the set break's
// windows, the match's window seams (with the match's profile manager and
// the pending-purchase skip list), the characters' window navigation and
// upgrade popups, the picture fetcher's HTTP client and the buttons' click
// sound. Every member is borrowed and
// must stay until Remove. Main thread.
struct HeadlessProcessSeams {
    Install::GameWindows* Windows = nullptr;
    UI::GameWindowServices* WindowServices = nullptr;
    Install::GameSetBreakWindows* SetBreakWindows = nullptr;
    Match::IPlayerProfileManager* Profiles = nullptr;
    Platform::Http::IHttpClient* Http = nullptr;
    Orvex::UI::IButtonClickSound* ButtonSound = nullptr;
    Match::IPendingPurchaseSkipList* PendingPurchases = nullptr;

    void Install() const;
    // Empties those seams again (the set-break windows and the click sound
    // only while they are still these).
    void Remove() const;
};

}  // namespace Corvalis::Headless
