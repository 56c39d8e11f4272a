#pragma once

#include <string_view>

#include "platform/tasks/Task.h"

namespace Corvalis::States {
class IGameWindows;
}

namespace Corvalis::Services {

// The invitation to update a client that still works: when the installed
// application version is lower than the configured `incentivized_version`
// (table MinClientVersions, row "ANDROID"), the game's soft-upgrade popup is
// shown once per saved game record; its button opens the game's store page.
// Stateless; main thread.
class SoftForceUpgradeUtils {
public:
    SoftForceUpgradeUtils() = delete;

    // Completes at once when the installed version is not lower or the saved
    // session data already has hasSeenSoftUpgrade; otherwise opens the popup
    // (GoToStore as its confirm action), sets hasSeenSoftUpgrade (saved at
    // once) and completes in the first frame in which the generic popup is no
    // longer open. Fails with Platform::FormatException when a compared
    // version part is not a decimal integer, and with the configuration's
    // error when the row cannot be read. `windows` outlives the task.
    [[nodiscard]] static Platform::Task<void> TrySoftUpgradeRoutine(States::IGameWindows& windows);

    // Compares dot-separated versions part by part, from the first, as
    // decimal integers: true at the first local part that is smaller, false
    // at the first that is larger; false when either version runs out of
    // parts without a difference (parts beyond the shorter one are not
    // read). Platform::FormatException for a compared part that is empty,
    // not decimal or beyond 64 bits.
    [[nodiscard]] static bool IsVersionLower(std::string_view localVersion,
                                             std::string_view incentivizedVersion);

    // Opens the game's store page through the platform's browser; a failure
    // to open it is logged.
    static void GoToStore();
    // The store page's address, a setting of the build (CMake cache variable
    // CORVA_STORE_PAGE_URL).
    [[nodiscard]] static std::string_view StorePageUrl() noexcept;
};

}  // namespace Corvalis::Services
