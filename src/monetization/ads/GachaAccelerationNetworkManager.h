#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/tasks/Task.h"
#include "vorlink_user.pb.h"

namespace Orvex::Net {
class VorlinkComm;
}

namespace Orvex::ZQAdsImplementation {

// The backend requests of card-pack acceleration videos, all for the slot
// group "victory". Each completes with the first answer of its type, or with
// null when the request did not go out or the connection closed first. The
// connection is shared and outlives nothing here: it is kept by pointer.
class GachaAccelerationNetworkManager {
public:
    static constexpr const char* GroupName = "victory";

    explicit GachaAccelerationNetworkManager(std::shared_ptr<Net::VorlinkComm> vorlinkComm);

    [[nodiscard]] Platform::Task<
        std::shared_ptr<const vorlink::user_proto::GetGachaAccelerationStateResponse>>
    SendGetCyclicVideoAdsStateRequest();
    [[nodiscard]] Platform::Task<
        std::shared_ptr<const vorlink::user_proto::GetGachaAccelerationTokenResponse>>
    SendGetCyclicVideoAdsTokenRequest(std::uint32_t cycleEpoch, std::uint32_t videoIndex,
                                      std::uint32_t slotIndex);
    [[nodiscard]] Platform::Task<std::shared_ptr<const vorlink::user_proto::CollectGachaAccelerationResponse>>
    SendCollectGachaAccelerationRequest(const std::string& token, std::uint32_t slotIndex);

    [[nodiscard]] const std::shared_ptr<Net::VorlinkComm>& VorlinkComm() const noexcept {
        return vorlinkComm_;
    }

private:
    std::shared_ptr<Net::VorlinkComm> vorlinkComm_;
};

}  // namespace Orvex::ZQAdsImplementation
