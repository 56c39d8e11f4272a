#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "windows/menus/SettingsPopupSeams.h"

namespace CorvaTest {

// The privacy manager of the settings popup: a fixed cached consent; each
// popup asked for is journalled ("consent popup", "revoke popup",
// "deletion <allow request> <allow cancellation>") and its close callback
// kept for the test to answer.
class FakeSettingsPrivacy final : public Corvalis::UI::ISettingsPrivacy {
public:
    [[nodiscard]] bool GetTargetedAdsConsent() const override { return consent; }
    void ShowTargetedAdsConsentPopup(std::function<void(bool)> closeCallback) override {
        journal.push_back("consent popup");
        pending.push_back(std::move(closeCallback));
    }
    void ShowTargetedAdsConsentRevokePopup(std::function<void(bool)> closeCallback) override {
        journal.push_back("revoke popup");
        pending.push_back(std::move(closeCallback));
    }
    void ShowAccountDeletionOrCancellationPopup(bool allowDeletionRequestPopup,
                                                bool allowCancellationRequestPopup) override {
        journal.push_back(std::string("deletion ") + (allowDeletionRequestPopup ? "true " : "false ") +
                          (allowCancellationRequestPopup ? "true" : "false"));
    }
    // Closes the oldest popup with `answer`.
    void Close(bool answer) {
        auto callback = std::move(pending.front());
        pending.erase(pending.begin());
        consent = answer;
        callback(answer);
    }

    bool consent = false;
    std::vector<std::string> journal;
    std::vector<std::function<void(bool)>> pending;
};

// Counts the restarts of the main menu's music.
class FakeMainMenuMusic final : public Corvalis::UI::IMainMenuMusic {
public:
    void UpdateAudioEvents() override { ++updates; }
    int updates = 0;
};

// A fixed latest content version.
class FakeContentVersionSource final : public Corvalis::UI::IContentVersionSource {
public:
    [[nodiscard]] std::int32_t LatestContentVersion() const override { return version; }
    std::int32_t version = -1;
};

}  // namespace CorvaTest
