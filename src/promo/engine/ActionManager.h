#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "promo/engine/OfferConfig.h"

namespace Orvex::PromoSystem {

class IPromotionComponent;
class Offer;

// An action whose outcome arrives later, and the main display type of the
// component that ran it.
struct WaitingAction {
    ::Orvex::PromoSystem::ActionConfig ActionConfig;
    ::Orvex::PromoSystem::DisplayType DisplayType;
    friend bool operator==(const WaitingAction&, const WaitingAction&) = default;
};

// Waiting actions by key, stored as the two parallel lists keys and values.
class WaitingActions {
public:
    void Add(const std::string& key, WaitingAction action);
    bool Remove(const std::string& key);
    [[nodiscard]] bool ContainsKey(const std::string& key) const { return map_.contains(key); }
    [[nodiscard]] const WaitingAction* TryGetValue(const std::string& key) const;
    void Clear();
    [[nodiscard]] const std::map<std::string, WaitingAction>& Entries() const noexcept { return map_; }
    // Refills the lists from the map, in its order.
    void OnBeforeSerialize();
    // Rebuilds the map from the lists; missing, empty or unequal lists leave it empty.
    void OnAfterSerialize();

    std::vector<std::string> keys;
    std::vector<WaitingAction> values;

private:
    std::map<std::string, WaitingAction> map_;
};

// Runs offer actions: the per-offer limit, the click event, the action hook,
// counting, the outcome events and the offer's consequences; keeps the
// waiting actions across restarts. Main thread only.
class ActionManager {
public:
    static constexpr std::string_view WaitingActionsSaveKey = "Orvex.PromoSystem.WaitingActions";
    static constexpr std::string_view LegacyWaitingActionsSaveKey = "Orvex.Promosystem.WaitingAction";

    ActionManager() = delete;

    // Never throws: an unknown method name is logged as an error and nothing
    // is sent, counted or published.
    static void ExecuteAction(const ActionConfig& action, Offer& offer, IPromotionComponent* component);
    [[nodiscard]] static bool IsActionValid(const ActionConfig& action);
    static void NotifySuccess(const std::string& methodName, const std::string& parameter, bool success);
    static void RemoveActionsForOffer(const std::string& offerName);
    static void LoadWaitingActions();
    static void SaveWaitingActions();
    static void ClearWaitingActions();
    [[nodiscard]] static std::string GenerateWaitingActionKey(std::string_view methodName,
                                                              std::string_view parameter);
    [[nodiscard]] static const WaitingActions& GetWaitingActions();

private:
    static void ProcessActionInfo(Offer& offer, const ActionConfig& action, IPromotionComponent* component,
                                  bool success);
};

}  // namespace Orvex::PromoSystem
