/*
 * Decides whether the installed version is old enough to invite the player to update, and shows
 * that invitation as a popup. TrySoftUpgradeRoutine reads the configured version, has
 * IsVersionLower compare it with the installed one part by part, and passes GoToStore to the popup
 * as its action. The seen flag in the saved session data keeps later calls from showing the popup
 * again.
 */
#include "app/states/menu/SoftForceUpgradeUtils.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

#include "platform/engine/Application.h"
#include "platform/log/Log.h"
#include "platform/tasks/Tasks.h"
#include "platform/util/Browser.h"
#include "platform/util/Exceptions.h"
#include "services/SaveData.h"
#include "tables/GameTables.h"
#include "windows/states/AppStateSeams.h"

#ifndef CORVA_STORE_PAGE_URL
#error "CORVA_STORE_PAGE_URL is set by the build"
#endif

namespace Corvalis::Services {

namespace {

// The part of `version` that starts at `begin`, up to the next "." or the end.
std::string_view PartAt(std::string_view version, std::size_t begin) {
    // `begin` may equal the length, which yields an empty part; a larger one would make substr
    // throw. With "1.10.2" and begin 2, the next dot is at 4 and the part is "10".
    const std::size_t end = version.find('.', begin);
    return version.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
}

std::int64_t ReadPart(std::string_view part, std::string_view version) {
    std::int64_t value = 0;
    const char* first = part.data();
    const char* last = part.data() + part.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // from_chars stops at the first character it can't use, so "3b" gives 3 with `end` short of
    // `last`; that check turns it into an error. Leading zeros are accepted: "07" reads as 7.
    if (part.empty() || error != std::errc{} || end != last) {
        throw Platform::FormatException("The version part \"" + std::string(part) + "\" of \"" +
                                        std::string(version) + "\" is not a decimal integer.");
    }
    return value;
}

}  // namespace

Platform::Task<void> SoftForceUpgradeUtils::TrySoftUpgradeRoutine(States::IGameWindows& windows) {
    const Orvex::Configuration::Text& incentivized =
        Configuration::MinClientVersions::Android()->IncentivizedVersion();
    if (!incentivized.has_value()) {
        throw Platform::FormatException(
            "The row \"ANDROID\" of MinClientVersions has no incentivized_version.");
    }
    // The comparison comes first, so a malformed version fails the routine even when the popup has
    // already been seen.
    if (!IsVersionLower(Platform::Application::Version(), *incentivized) ||
        SaveData::SessionData().HasSeenSoftUpgrade()) {
        co_return;
    }
    Platform::Task<void> opening = windows.EnterSoftUpgradePopupAsync(&SoftForceUpgradeUtils::GoToStore);
    co_await opening;
    // Set only after the popup has opened: if opening fails, the flag stays unset and a later call
    // tries again. It is also set before the wait below, so it doesn't depend on how or when the
    // popup is closed.
    SaveData::SessionData().SetHasSeenSoftUpgrade(true);
    while (windows.IsOpen(States::GameWindow::GenericPopup)) co_await Platform::Tasks::Yield();
}

bool SoftForceUpgradeUtils::IsVersionLower(std::string_view localVersion,
                                           std::string_view incentivizedVersion) {
    std::size_t local = 0;
    std::size_t incentivized = 0;
    // An offset equal to the length still enters the loop, so that the empty part after a trailing
    // dot, as in "1.", reaches ReadPart and is rejected instead of passing as the end of the
    // version. An empty version is rejected in the same way.
    while (local <= localVersion.size() && incentivized <= incentivizedVersion.size()) {
        const std::string_view localPart = PartAt(localVersion, local);
        const std::string_view incentivizedPart = PartAt(incentivizedVersion, incentivized);
        const std::int64_t localValue = ReadPart(localPart, localVersion);
        const std::int64_t incentivizedValue = ReadPart(incentivizedPart, incentivizedVersion);
        // Numbers are compared, not text: for "1.9" against "1.10" the first parts tie and 9 < 10
        // gives true, where a text comparison would put "1.10" first.
        if (localValue < incentivizedValue) return true;
        if (localValue > incentivizedValue) return false;
        // Steps over the part and its dot. After the last part the offset is one past the length,
        // which ends the loop: "1.2" goes 0, 2, 4 with length 3, so against "1.2.5" the result is
        // false.
        local += localPart.size() + 1;
        incentivized += incentivizedPart.size() + 1;
    }
    return false;
}

void SoftForceUpgradeUtils::GoToStore() {
    if (!Platform::Browser::OpenURL(StorePageUrl())) {
        Platform::Log::Warning("[SoftForceUpgradeUtils] The store page could not be opened: " +
                               std::string(StorePageUrl()));
    }
}

std::string_view SoftForceUpgradeUtils::StorePageUrl() noexcept { return CORVA_STORE_PAGE_URL; }

}  // namespace Corvalis::Services
