/*
 * Test doubles for four promo interfaces, which log the calls they receive in public members for a
 * test to read afterwards. None of them reaches a real shop, store or audio system. Two also steer
 * the code under test: the pack fake answers from a list the test fills beforehand, and the shop
 * fake holds a callback until the test fires it.
 */
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "commerce/promo/PromoGameSeams.h"
#include "platform/tasks/Task.h"

namespace CorvaTest {

// Records every attribution report.
class FakePurchaseAttribution final : public Corvalis::Promo::IPurchaseAttribution {
public:
    struct Report {
        std::string productId;
        double price = 0;
        std::string currencyCode;
        Orvex::Core::GenericParameters parameters;
    };
    void TrackPurchase(const std::string& productId, double price, const std::string& currencyCode,
                       const Orvex::Core::GenericParameters& parameters) override {
        reports.push_back({productId, price, currencyCode, parameters});
    }
    std::vector<Report> reports;
};

// Records each redirected shop entry and keeps its callback; the entry
// completes at once, and OpenShop() plays the shop having shown.
class FakeShopRedirectEntry final : public Corvalis::Promo::IShopRedirectEntry {
public:
    struct Entry {
        Orvex::PromoSystem::DisplayType displayType;
        int segment = 0;
        // Not owned: the raw pointer is kept as passed, so follow it only while the offer is
        // alive.
        Orvex::PromoSystem::Offer* offer = nullptr;
    };
    Platform::Task<void> EnterShopAsync(Orvex::PromoSystem::DisplayType redirectDisplayType, int segment,
                                        Orvex::PromoSystem::Offer* targetOffer,
                                        std::function<void()> onShopOpened) override {
        entries.push_back({redirectDisplayType, segment, targetOffer});
        // Each entry replaces the stored callback, so after two entries OpenShop() runs only the
        // second one's.
        onOpened = std::move(onShopOpened);
        return Platform::Task<void>::CompletedTask();
    }
    void OpenShop() {
        // Does nothing before the first entry or after an empty callback. The callback is not
        // cleared here.
        if (onOpened) onOpened();
    }
    std::vector<Entry> entries;
    std::function<void()> onOpened;
};

// Opens the packs listed in `known`, recording every request.
class FakePremiumPackOffer final : public Corvalis::Promo::IPremiumPackOffer {
public:
    bool OpenGachaPremiumPackPopup(const std::string& gachaPackId) override {
        // Logged before the lookup, so refused ids appear too: with known = {"a"}, asking for "b"
        // returns false yet adds "b".
        requested.push_back(gachaPackId);
        for (const auto& id : known)
            if (id == gachaPackId) return true;
        return false;
    }
    std::vector<std::string> known;
    std::vector<std::string> requested;
};

class FakeMenuAudio final : public Corvalis::Promo::IMenuAudio {
public:
    void UpdateAudioEvents() override { ++updates; }
    int updates = 0;
};

}  // namespace CorvaTest
