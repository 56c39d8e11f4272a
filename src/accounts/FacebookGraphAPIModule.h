#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/social/SocialLoginSdk.h"

namespace Orvex::Social {

// Graph requests to the social network through the installed login SDK.
// A request is sent only while the SDK is initialised; otherwise nothing is
// sent and the callback is never called. Queries are relative (the SDK puts
// them after the graph interface's address) and are never logged: the
// picture query carries the access token. Main thread only; the SDK calls
// the callback on the main thread with the graph result.
class FacebookGraphAPIModule {
public:
    using GraphCallback = std::function<void(const Platform::Social::GraphResult&)>;

    FacebookGraphAPIModule() = delete;

    // A GET request for the user's square picture of size x size pixels.
    static void GetProfilePicture(const std::string& facebookId, std::int32_t size,
                                  const std::string& accessToken, GraphCallback callback);
    // "{id}/picture?type=square&height={size}&width={size}&access_token={token}".
    [[nodiscard]] static std::string GetProfilePictureUrl(const std::string& facebookId, std::int32_t size,
                                                          const std::string& accessToken);
    // A GET request for "{id}?fields=token_for_business"; the answer's
    // "token_for_business" entry is the cross-application business id.
    static void GetFBTokenForBusiness(const std::string& facebookId, GraphCallback callback);
};

}  // namespace Orvex::Social
