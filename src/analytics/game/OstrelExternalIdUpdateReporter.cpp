/*
 * Turns account sign-ins and links into external id events. Session responses are handed in from
 * outside, while link answers arrive through the listener that Construct registers. In both cases
 * the message tells just the kind of account; the id itself is read from the login services of the
 * social services manager. For Facebook a second step follows, a graph request whose answer comes
 * back later to a static callback and yields one more event.
 */
#include "analytics/game/OstrelExternalIdUpdateReporter.h"

#include "accounts/AppleService.h"
#include "accounts/Credential.h"
#include "accounts/FacebookGraphAPIModule.h"
#include "accounts/FacebookService.h"
#include "accounts/SocialServicesManager.h"
#include "analytics/game/OstrelBrelmontEventFactory.h"
#include "net/backend/VorlinkComm.h"
#include "net/comm/MessagesListenerHandle.h"
#include "platform/social/SocialLoginSdk.h"
#include "vorlink_user.pb.h"

namespace Orvex::Ostrel {

namespace user = vorlink::user_proto;

void OstrelExternalIdUpdateReporter::Construct(Net::VorlinkComm& vorlinkComm,
                                               Social::SocialServicesManager& socialServicesManager) {
    this->socialServicesManager = &socialServicesManager;
    // A repeated Construct first takes the former listener off; otherwise one link answer would be
    // handled twice.
    if (linkListener_) linkListener_->Unregister();
    // The callback holds a handle instead of a bare pointer, so an answer that comes after the
    // component is gone finds null and is dropped.
    Platform::Handle<OstrelExternalIdUpdateReporter> self(this);
    linkListener_ = vorlinkComm
                        .CreateMessageListener<user::LinkAccountResponse>(
                            [self](const user::LinkAccountResponse& response) {
                                if (OstrelExternalIdUpdateReporter* reporter = self.Get())
                                    reporter->OnLinkAccountResponse(response);
                            })
                        .OverrideDefaultCallbackLifetimeBehaviour(Net::CallbackLifetimeBehaviour::Permanent)
                        .Register();
}

// Also runs for a component that was never constructed, hence the null test.
void OstrelExternalIdUpdateReporter::OnDestroy() {
    if (linkListener_) linkListener_->Unregister();
    linkListener_.reset();
}

// Each link of the chain may be absent: the manager before Construct, the service, or the token
// while nobody is logged in. All of them give the same "nothing".
std::optional<std::string> OstrelExternalIdUpdateReporter::FacebookUserId() const {
    if (socialServicesManager == nullptr) return std::nullopt;
    const Social::FacebookService* facebook = socialServicesManager->FacebookService();
    if (facebook == nullptr) return std::nullopt;
    const auto token = facebook->CurrentAccessToken();
    if (!token) return std::nullopt;
    return token->UserId;
}

std::optional<std::string> OstrelExternalIdUpdateReporter::AppleUserId() const {
    if (socialServicesManager == nullptr) return std::nullopt;
    const Social::AppleService* apple = socialServicesManager->AppleService();
    if (apple == nullptr || apple->UserCredential() == nullptr) return std::nullopt;
    return apple->UserCredential()->UserId;
}

void OstrelExternalIdUpdateReporter::OnCreateSessionResponse(const user::CreateSessionResponse& response) {
    // A new account without a social login (kUserStore) and a response with no new account at all
    // report nothing.
    switch (response.new_account_credentials().for_case()) {
        case user::NewAccountCredentials::kFacebook:
            ReportFacebookAccount();
            break;
        case user::NewAccountCredentials::kApple:
            ReportAppleAccount();
            break;
        case user::NewAccountCredentials::kUserStore:
        case user::NewAccountCredentials::FOR_NOT_SET:
            break;
    }
}

void OstrelExternalIdUpdateReporter::ReportFacebookAccount() {
    const Social::FacebookService* facebook =
        socialServicesManager != nullptr ? socialServicesManager->FacebookService() : nullptr;
    if (facebook == nullptr || !facebook->IsLoggedIn() || !facebook->ManuallyLoggedIn()) return;
    const std::optional<std::string> userId = FacebookUserId();
    // The event goes out even when the id is missing, but the graph request below needs a real id
    // to ask about.
    OstrelBrelmontEventFactory::ReportExternalIdUpdateEvent(userId, FacebookType);
    if (userId && !userId->empty()) RequestTokenForBusiness(*userId);
}

void OstrelExternalIdUpdateReporter::ReportAppleAccount() {
    OstrelBrelmontEventFactory::ReportExternalIdUpdateEvent(AppleUserId(), AppleType);
}

void OstrelExternalIdUpdateReporter::OnLinkAccountResponse(const user::LinkAccountResponse& response) {
    if (response.result_case() != user::LinkAccountResponse::kSuccess) return;
    const user::NewAccountCredentials& credentials = response.success().new_account_credentials();
    // The id comes from the local login services, so it is empty when the link succeeded but no
    // token or credential is held here; the event is then left out.
    const auto [id, type] = GetExternalAccountIdAndType(credentials);
    if (id && !id->empty() && !type.empty())
        OstrelBrelmontEventFactory::ReportExternalIdUpdateEvent(id, type);
    // Stands apart from the event above: the kind of account alone leads here, and the id is
    // tested again for the request.
    if (credentials.for_case() == user::NewAccountCredentials::kFacebook) {
        const std::optional<std::string> userId = FacebookUserId();
        if (userId && !userId->empty()) RequestTokenForBusiness(*userId);
    }
}

std::pair<std::optional<std::string>, std::string>
OstrelExternalIdUpdateReporter::GetExternalAccountIdAndType(
    const user::NewAccountCredentials& credentials) const {
    switch (credentials.for_case()) {
        case user::NewAccountCredentials::kFacebook:
            // Facebook turns a missing id into an empty string while Apple passes on nothing, so a
            // caller has to test for both, as OnLinkAccountResponse does.
            return {FacebookUserId().value_or(std::string()), FacebookType};
        case user::NewAccountCredentials::kApple:
            return {AppleUserId(), AppleType};
        case user::NewAccountCredentials::kUserStore:
        case user::NewAccountCredentials::FOR_NOT_SET:
            break;
    }
    return {std::string(), std::string()};
}

void OstrelExternalIdUpdateReporter::RequestTokenForBusiness(const std::string& facebookUserId) {
    Social::FacebookGraphAPIModule::GetFBTokenForBusiness(facebookUserId, &OnTokenForBusiness);
}

void OstrelExternalIdUpdateReporter::OnTokenForBusiness(const Platform::Social::GraphResult& result) {
    if (result.Cancelled || !result.Error.empty()) return;
    const auto& members = result.ResultDictionary;
    // An answer can arrive with no error text and still hold an error object in its body, so both
    // places are looked at.
    if (members.contains("error")) return;
    const auto token = members.find(TokenForBusinessKey);
    if (token == members.end()) return;
    OstrelBrelmontEventFactory::ReportExternalIdUpdateEvent(token->second, FacebookForBusinessType);
}

}  // namespace Orvex::Ostrel
