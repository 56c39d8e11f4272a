#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/localization/ILocalizationService.h"
#include "core/localization/LocalizationService.h"
#include "match/hud/HudSeams.h"
#include "match/results/FlyingReward.h"

namespace CorvaTest {

// A localization of a few keys; any other key reads as itself, as the
// default service does. Installed (borrowed) while it lives.
class FakeLocalization final : public Orvex::Localization::ILocalizationService {
public:
    explicit FakeLocalization(std::map<std::string, std::string> texts) : texts(std::move(texts)) {
        Orvex::Localization::LocalizationService::SetBorrowedImplementation(this);
    }
    ~FakeLocalization() override { Orvex::Localization::LocalizationService::SetImplementation(nullptr); }
    FakeLocalization(const FakeLocalization&) = delete;
    FakeLocalization& operator=(const FakeLocalization&) = delete;

    [[nodiscard]] std::string CurrentLanguage() const override { return "en"; }
    [[nodiscard]] bool IsLanguageLocalized(const std::string& code) const override { return code == "en"; }
    [[nodiscard]] std::string GetLocalizedText(const std::string& key) const override {
        auto it = texts.find(key);
        return it != texts.end() ? it->second : key;
    }
    Platform::Task<Orvex::Localization::LanguageChangeResult> ChangeLanguageAsync(std::string) override {
        return Platform::Task<Orvex::Localization::LanguageChangeResult>::FromResult(
            Orvex::Localization::LanguageChangeResult{});
    }

    std::map<std::string, std::string> texts;
};

// The results window as the results HUD reads it.
class FakeMatchResultWindow final : public Corvalis::Match::IMatchResultWindow {
public:
    [[nodiscard]] bool HasPlayedXPAnimations() const override { return playedXp; }
    [[nodiscard]] bool HasPlayedCurrencyAnimations() const override { return playedCurrency; }
    [[nodiscard]] bool IsLocalPlayerWinner() const override { return winner; }

    bool playedXp = false;
    bool playedCurrency = false;
    bool winner = false;
};

// Records every refresh of the small profile: true for an instant one.
class FakeCharacterProfileButton final : public Corvalis::Match::ICharacterProfileButton {
public:
    void UpdateMiniProfile(bool instant) override { updates.push_back(instant); }
    std::vector<bool> updates;
};

// A flying-reward registry of the items a test gives; installed while it lives.
class FakeFlyingRewardsCollection final : public Corvalis::Match::IFlyingRewardsCollection {
public:
    FakeFlyingRewardsCollection() { Corvalis::Match::FlyingRewardsCollection::Install(this); }
    ~FakeFlyingRewardsCollection() override { Corvalis::Match::FlyingRewardsCollection::Install(nullptr); }
    FakeFlyingRewardsCollection(const FakeFlyingRewardsCollection&) = delete;
    FakeFlyingRewardsCollection& operator=(const FakeFlyingRewardsCollection&) = delete;

    [[nodiscard]] const Corvalis::Match::FlyingRewardCollectionItem* GetRewardById(
        const std::string& id) override {
        return Corvalis::Match::FlyingRewardsCollection::FindById(items, id);
    }

    std::vector<Corvalis::Match::FlyingRewardCollectionItem> items;
};

}  // namespace CorvaTest
