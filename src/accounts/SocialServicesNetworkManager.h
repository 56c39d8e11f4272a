#pragma once

#include <memory>

#include "platform/tasks/Task.h"
#include "vorlink_user.pb.h"

namespace Orvex::Net {
class VorlinkComm;
}

namespace Orvex::Social {

class AppleService;

// Sends the account-link requests of the social services manager: the
// credentials of one realm (as the session request builds them) to be linked
// to the backend account of the current session.
//
// Each send completes with the first LinkAccountResponse, or with null when
// the send failed or the channel closed first (there is no time-out). Main
// thread; the reply completes the task on the main thread.
class SocialServicesNetworkManager {
public:
    // `vorlinkComm` is required (ArgumentNullException "vorlinkComm").
    explicit SocialServicesNetworkManager(std::shared_ptr<Net::VorlinkComm> vorlinkComm);

    // The social network's credentials of the stored record.
    [[nodiscard]] Platform::Task<std::shared_ptr<const vorlink::user_proto::LinkAccountResponse>>
    SendFacebookLinkRequest(bool isForced);
    // The phone maker's credentials of the stored record and of `appleService`'s credential.
    [[nodiscard]] Platform::Task<std::shared_ptr<const vorlink::user_proto::LinkAccountResponse>>
    SendAppleLinkRequest(bool isForced, const AppleService& appleService);

    // The request carrying `credentials` (force as given).
    [[nodiscard]] static vorlink::user_proto::LinkAccountRequest CreateLinkAccountRequest(
        vorlink::user_proto::AccountCredentials credentials, bool isForced);

private:
    [[nodiscard]] Platform::Task<std::shared_ptr<const vorlink::user_proto::LinkAccountResponse>> Send(
        vorlink::user_proto::LinkAccountRequest request);

    std::shared_ptr<Net::VorlinkComm> vorlinkComm_;
};

}  // namespace Orvex::Social
