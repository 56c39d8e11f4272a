/*
 * Turns each SDK command into one line of text in a shared call log, which tests read back or
 * count by prefix. Commands have no other effect, except that segments are also stored whole. The
 * availability query stays out of the log and has its own counter.
 */
#include "platform/ads/FakeAdMediationSdk.h"

namespace Platform::Ads {

namespace {

const char* UnitName(AdUnit unit) {
    switch (unit) {
        case AdUnit::RewardedVideo:
            return "RewardedVideo";
        case AdUnit::Interstitial:
            return "Interstitial";
    }
    // Reached when the value matches no enumerator, which a cast can produce.
    return "?";
}

}  // namespace

void FakeAdMediationSdk::Init(const std::string& appKey, const std::vector<AdUnit>& adUnits) {
    std::string units;
    for (AdUnit unit : adUnits) {
        if (!units.empty()) units += ", ";
        units += UnitName(unit);
    }
    calls_.push_back("Init(" + appKey + "; " + units + ")");
}

void FakeAdMediationSdk::SetConsent(bool consent) {
    calls_.push_back(std::string("SetConsent(") + (consent ? "true" : "false") + ")");
}

void FakeAdMediationSdk::SetDynamicUserId(const std::string& userId) {
    calls_.push_back("SetDynamicUserId(" + userId + ")");
}

// A segment "vip" with level=3 is logged as "SetSegment(vip; level=3)". The limit on custom values
// is not enforced here.
void FakeAdMediationSdk::SetSegment(const AdSegment& segment) {
    std::string text = "SetSegment(" + segment.name;
    for (const auto& [key, value] : segment.customValues) text += "; " + key + "=" + value;
    calls_.push_back(text + ")");
    segments_.push_back(segment);
}

void FakeAdMediationSdk::OnApplicationPause(bool paused) {
    calls_.push_back(std::string("OnApplicationPause(") + (paused ? "true" : "false") + ")");
}

void FakeAdMediationSdk::LoadInterstitial() { calls_.push_back("LoadInterstitial()"); }

void FakeAdMediationSdk::ShowInterstitial(const std::string& placementName) {
    calls_.push_back("ShowInterstitial(" + placementName + ")");
}

// Counted rather than logged, so repeated polling does not disturb the order tests compare in
// Calls().
bool FakeAdMediationSdk::IsRewardedVideoAvailable() {
    ++availabilityChecks_;
    return rewardedVideoAvailable_;
}

void FakeAdMediationSdk::ClearRewardedVideoServerParameters() {
    calls_.push_back("ClearRewardedVideoServerParameters()");
}

// The map iterates in key order, so the text does not depend on insertion order; an empty map
// gives "SetRewardedVideoServerParameters()".
void FakeAdMediationSdk::SetRewardedVideoServerParameters(
    const std::map<std::string, std::string>& parameters) {
    std::string text;
    for (const auto& [key, value] : parameters) {
        if (!text.empty()) text += "; ";
        text += key + "=" + value;
    }
    calls_.push_back("SetRewardedVideoServerParameters(" + text + ")");
}

void FakeAdMediationSdk::ShowRewardedVideo(const std::string& placementName) {
    calls_.push_back("ShowRewardedVideo(" + placementName + ")");
}

// "ShowInterstitial(" counts shows under any placement, while "Set" also matches SetConsent and
// SetSegment. An empty prefix counts the whole log.
int FakeAdMediationSdk::CountOf(const std::string& callPrefix) const {
    int count = 0;
    for (const std::string& call : calls_) {
        if (call.starts_with(callPrefix)) ++count;
    }
    return count;
}

}  // namespace Platform::Ads
