/*
 * Turns one realm's credentials into a link request and passes it to the backend client, whose
 * task goes back to the caller as it is. Both senders share the same path: the static builder
 * fills the request, then Send submits it. Credentials are built during the call itself, so a new
 * token has to be in the stored record before a sender is called.
 */
#include "accounts/SocialServicesNetworkManager.h"

#include <utility>

#include "accounts/CreateSessionUtils.h"
#include "net/backend/VorlinkComm.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Social {

namespace user = vorlink::user_proto;

SocialServicesNetworkManager::SocialServicesNetworkManager(std::shared_ptr<Net::VorlinkComm> vorlinkComm)
    : vorlinkComm_(std::move(vorlinkComm)) {
    // Tests the member, not the parameter, which the initialiser list has already moved from.
    if (!vorlinkComm_) throw Platform::ArgumentNullException("vorlinkComm");
}

user::LinkAccountRequest SocialServicesNetworkManager::CreateLinkAccountRequest(
    user::AccountCredentials credentials, bool isForced) {
    user::LinkAccountRequest request;
    *request.mutable_account_credentials() = std::move(credentials);
    request.set_force_if_domain_account_already_linked(isForced);
    return request;
}

Platform::Task<std::shared_ptr<const user::LinkAccountResponse>>
SocialServicesNetworkManager::SendFacebookLinkRequest(bool isForced) {
    return Send(CreateLinkAccountRequest(CreateSessionUtils::CreateFacebookCredentials(), isForced));
}

Platform::Task<std::shared_ptr<const user::LinkAccountResponse>>
SocialServicesNetworkManager::SendAppleLinkRequest(bool isForced, const AppleService& appleService) {
    // The service is passed along because the stored record alone does not hold the credential.
    return Send(
        CreateLinkAccountRequest(CreateSessionUtils::CreateAppleCredentials(&appleService), isForced));
}

Platform::Task<std::shared_ptr<const user::LinkAccountResponse>> SocialServicesNetworkManager::Send(
    user::LinkAccountRequest request) {
    return vorlinkComm_->SendRequestAsync<user::LinkAccountResponse>(Net::Object::Make(std::move(request)));
}

}  // namespace Orvex::Social
