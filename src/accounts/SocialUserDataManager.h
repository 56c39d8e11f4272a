#pragma once

#include <string>

#include "core/persistence/UserData.h"

namespace Orvex::Social {

class ISocialService;

// The only writer of the login fields of the user record. Every edit copies
// the installed record (or starts a fresh one where stated), changes the copy
// and installs it through UserService: one installation, one save, one pair
// of update notifications per edit. Main thread only.
class SocialUserDataManager {
public:
    // Keeps the social network's login service, which must outlive it.
    explicit SocialUserDataManager(const ISocialService& facebookService);
    SocialUserDataManager(const SocialUserDataManager&) = delete;
    SocialUserDataManager& operator=(const SocialUserDataManager&) = delete;

    // With a record: FacebookUserId and FacebookToken from the social-network
    // service's current login (the arguments are not used). Without one: a
    // fresh record with UserId "" and the arguments.
    void SaveFacebookToken(const std::string& userId, const std::string& token);
    // Do nothing without a record.
    void SaveFacebookAlternateToken(const std::string& alternateToken);
    void SaveAppleAlternateToken(const std::string& alternateToken);
    // Creates a record (UserId "") when none is installed.
    void SaveLoginRealm(const std::string& loginRealm);
    // Clears LoginRealm, FacebookAlternateToken, FacebookUserId, FacebookToken.
    void DeleteFacebookToken();
    // Clears AppleAlternateToken and LoginRealm.
    void DeleteAppleToken();
    void DeleteGuestToken();
    void DeleteUserDisplayName();
    // Installs no record.
    void DeleteUserData();

    // A record is installed and holds a non-empty FacebookToken,
    // FacebookAlternateToken, AppleAlternateToken or AuthToken.
    [[nodiscard]] static bool HasAnyLoginToken();

private:
    const ISocialService& facebookService_;
};

}  // namespace Orvex::Social
