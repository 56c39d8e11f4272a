#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/engine/Component.h"

namespace vorlink::user_proto {
class CreateSessionResponse;
class LinkAccountResponse;
class NewAccountCredentials;
}  // namespace vorlink::user_proto
namespace Orvex::Net {
class MessagesListenerHandle;
class VorlinkComm;
}  // namespace Orvex::Net
namespace Orvex::Social {
class SocialServicesManager;
}
namespace Platform::Social {
struct GraphResult;
}

namespace Orvex::Ostrel {

// Reports the ids of the social-network and phone-maker accounts a player
// signs in with or links ("external_id_update"), as a component beside the
// BrelmontOstrelInitializer, which hands it every session after the client's
// set-up. It listens itself to every account-link answer.
// - A session of the social-network kind reports the access token's user id
//   as "facebook" only after a login by hand in this run (a login restored at
//   start-up reports nothing), then asks the graph interface for the user's
//   token for business and reports it as "facebook_for_business".
// - A session of the phone-maker kind reports the sign-in credential's user
//   id as "apple".
// - A successful link reports the linked account's (id, type) when both are
//   known, and for the social network also the token for business. Failed
//   and conflicting links report nothing.
// Ids go to the analytics client only, never to a log.
//
// Main thread. The backend client and the social services manager outlive
// the component; the listener goes with it. A graph answer arriving after the
// component went is still reported (its handling holds nothing of it).
class OstrelExternalIdUpdateReporter final : public Platform::Component {
public:
    static constexpr const char* FacebookType = "facebook";
    static constexpr const char* AppleType = "apple";
    static constexpr const char* FacebookForBusinessType = "facebook_for_business";
    // The graph answer's member holding the business id.
    static constexpr const char* TokenForBusinessKey = "token_for_business";

    OstrelExternalIdUpdateReporter() = default;
    OstrelExternalIdUpdateReporter(const OstrelExternalIdUpdateReporter&) = delete;
    OstrelExternalIdUpdateReporter& operator=(const OstrelExternalIdUpdateReporter&) = delete;

    // Keeps the manager (whose login services it reads) and listens to every
    // account-link answer of `vorlinkComm`.
    void Construct(Net::VorlinkComm& vorlinkComm, Social::SocialServicesManager& socialServicesManager);

    void OnCreateSessionResponse(const vorlink::user_proto::CreateSessionResponse& response);
    // What the listener runs for each account-link answer.
    void OnLinkAccountResponse(const vorlink::user_proto::LinkAccountResponse& response);
    // (the access token's user id, empty without one; "facebook") for the
    // social-network kind, (the credential's user id or nothing; "apple") for
    // the phone-maker kind, ("", "") for any other.
    [[nodiscard]] std::pair<std::optional<std::string>, std::string> GetExternalAccountIdAndType(
        const vorlink::user_proto::NewAccountCredentials& credentials) const;

    // The graph answer to the token-for-business request: reported unless it
    // was cancelled, carries an error text or an "error" member, or has no
    // "token_for_business" member.
    static void OnTokenForBusiness(const Platform::Social::GraphResult& result);

protected:
    void OnDestroy() override;

private:
    void ReportFacebookAccount();
    void ReportAppleAccount();
    [[nodiscard]] std::optional<std::string> FacebookUserId() const;
    [[nodiscard]] std::optional<std::string> AppleUserId() const;
    static void RequestTokenForBusiness(const std::string& facebookUserId);

    Social::SocialServicesManager* socialServicesManager = nullptr;
    std::shared_ptr<Net::MessagesListenerHandle> linkListener_;
};

}  // namespace Orvex::Ostrel
