#pragma once

#include <mutex>
#include <optional>
#include <string_view>

#include "vorlink_user.pb.h"

namespace Orvex::Net {

// The signed user properties the user service issues for other services,
// filed by the service they are meant for: the lobby ("duvessa") and the
// game's own servers ("gameplay"). The user-service client fills it from the
// session response and from the server's later pushes, and clears it when
// the session ends.
//
// Threads: filled on the main thread, cleared on whichever thread ends the
// session (the read thread for a socket error); every member is safe from
// any thread, and the getters return copies.
class ServicesPropertyManager {
public:
    static constexpr std::string_view DuvessaTypeId = "duvessa";
    static constexpr std::string_view GameplayTypeId = "gameplay";

    ServicesPropertyManager() = default;
    ServicesPropertyManager(const ServicesPropertyManager&) = delete;
    ServicesPropertyManager& operator=(const ServicesPropertyManager&) = delete;

    // UpdateUserProperties for each entry, in order; stops at the first entry
    // it refuses (the entries before stay filed).
    void SetupAuthorization(
        const google::protobuf::RepeatedPtrField<vorlink::user_proto::SignedUserProperties>& list);
    // Files `properties` by its service, replacing what was filed for that
    // service. Any other service is ArgumentOutOfRangeException, and nothing
    // changes.
    void UpdateUserProperties(const vorlink::user_proto::SignedUserProperties& properties);
    void ClearSignedProperties();

    [[nodiscard]] std::optional<vorlink::user_proto::SignedUserProperties> DuvessaSignedUserProperties()
        const;
    [[nodiscard]] std::optional<vorlink::user_proto::SignedUserProperties> GameplaySignedUserProperties()
        const;
    // True once the lobby's properties are filed.
    [[nodiscard]] bool ReceivedSignedUserProperties() const;

private:
    mutable std::mutex mutex_;
    std::optional<vorlink::user_proto::SignedUserProperties> duvessa_;
    std::optional<vorlink::user_proto::SignedUserProperties> gameplay_;
};

}  // namespace Orvex::Net
