#pragma once

#include <cstdint>
#include <string>

namespace Consumables {

// The match's use of in-match consumables as the set break sees it: whether
// a product would do anything for a player now, and using it. Buying,
// counting and spending the product are the match scene's. Main thread.
class IConsumableService {
public:
    virtual ~IConsumableService() = default;
    // The product's effect tested on the history's current state.
    [[nodiscard]] virtual bool CanApplyConsumable(const std::string& productId,
                                                  std::int32_t playerId) const = 0;
    // The product's effect applied, with the match's queue, to the state of the
    // frame being written.
    virtual void ApplyConsumableEffect(const std::string& productId, std::int32_t playerId) = 0;
};

// The service over the match driver in use and the ConsumablesInfo table.
// Without a driver or a history, nothing can be applied and using does nothing.
class MatchConsumableService final : public IConsumableService {
public:
    [[nodiscard]] bool CanApplyConsumable(const std::string& productId, std::int32_t playerId) const override;
    void ApplyConsumableEffect(const std::string& productId, std::int32_t playerId) override;
};

}  // namespace Consumables
