#include "match/driver/MatchSeams.h"

namespace Corvalis::Match {

namespace {
MatchServices& Slot() noexcept {
    static MatchServices services;
    return services;
}
}  // namespace

void MatchServices::Install(const MatchServices& services) noexcept { Slot() = services; }

const MatchServices& MatchServices::Current() noexcept { return Slot(); }

}  // namespace Corvalis::Match
