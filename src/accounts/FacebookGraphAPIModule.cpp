#include "accounts/FacebookGraphAPIModule.h"

#include <utility>

namespace Orvex::Social {

namespace {

void SendGet(const std::string& query, FacebookGraphAPIModule::GraphCallback callback) {
    auto& sdk = Platform::Social::SocialLogin::Current();
    if (!sdk.IsInitialized()) return;
    sdk.GraphRequest(query, Platform::Social::HttpMethod::Get, std::move(callback));
}

}  // namespace

void FacebookGraphAPIModule::GetProfilePicture(const std::string& facebookId, std::int32_t size,
                                               const std::string& accessToken, GraphCallback callback) {
    SendGet(GetProfilePictureUrl(facebookId, size, accessToken), std::move(callback));
}

std::string FacebookGraphAPIModule::GetProfilePictureUrl(const std::string& facebookId, std::int32_t size,
                                                         const std::string& accessToken) {
    const std::string sizeText = std::to_string(size);
    return facebookId + "/picture?type=square&height=" + sizeText + "&width=" + sizeText +
           "&access_token=" + accessToken;
}

void FacebookGraphAPIModule::GetFBTokenForBusiness(const std::string& facebookId, GraphCallback callback) {
    SendGet(facebookId + "?fields=token_for_business", std::move(callback));
}

}  // namespace Orvex::Social
