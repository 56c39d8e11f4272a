#include "rewards/cardpacks/GachaSlotInfo.h"

#include "services/game/VorlinkConnectionManager.h"

namespace Orvex::Gacha {

double GachaSlotInfo::GetTimeLeftInSeconds() const {
    // The converter's local-time-to-time-left step needs no session state.
    return UnlockingTimestamp - ::Corvalis::Services::ServerTimestampConverter::CurrentUnixSeconds();
}

}  // namespace Orvex::Gacha
