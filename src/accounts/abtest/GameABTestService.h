#pragma once

#include <string>
#include <utility>
#include <vector>

#include "services/game/GameServiceSeams.h"

namespace Orvex::ABTest {

// The game services' A/B seam over the ABTestService facade: the session's
// assignments go to the current implementation, which throws after applying
// the valid ones when some pair is invalid (the caller logs it).
class GameABTestService final : public ::Corvalis::Services::IABTestService {
public:
    void SetUserGroups(const std::vector<std::pair<std::string, std::string>>& pairs) override;
    void RegisterConfigurationABTestPlugin() override;
};

}  // namespace Orvex::ABTest
