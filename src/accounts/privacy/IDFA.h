#pragma once

namespace Orvex::UserPrivacy {

// The advertising-tracking permission prompt, which this platform never
// needs: it shows nothing and only notes that it was "shown". Any thread.
class IDFA {
public:
    IDFA() = delete;
    [[nodiscard]] static bool ShouldShowATTPopup() noexcept { return false; }
    static void ShowATTPopup() noexcept;
    // False until ShowATTPopup; false again after an engine is destroyed.
    [[nodiscard]] static bool hasShownATTPopup() noexcept;
};

}  // namespace Orvex::UserPrivacy
