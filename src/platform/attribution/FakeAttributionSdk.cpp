#include "platform/attribution/FakeAttributionSdk.h"

#include <algorithm>
#include <utility>

namespace Platform::Attribution {

void FakeAttributionSdk::SetIsDebug(bool debug) {
    calls_.push_back({"SetIsDebug", {debug ? "true" : "false"}, {}});
}

void FakeAttributionSdk::InitSdk(const std::string& devKey, const std::string& appId,
                                 IAttributionCallbacks* callbackTarget) {
    initTarget_ = callbackTarget;
    calls_.push_back({"InitSdk", {devKey, appId}, {}});
}

void FakeAttributionSdk::StartSdk() { calls_.push_back({"StartSdk", {}, {}}); }

void FakeAttributionSdk::StartAdRevenue() { calls_.push_back({"StartAdRevenue", {}, {}}); }

void FakeAttributionSdk::SetCustomerUserId(const std::string& userId) {
    calls_.push_back({"SetCustomerUserId", {userId}, {}});
}

void FakeAttributionSdk::SendEvent(const std::string& eventName, const AttributionParameters& eventValues) {
    calls_.push_back({"SendEvent", {eventName}, eventValues});
}

void FakeAttributionSdk::ValidateAndSendInAppPurchase(const PurchaseValidation& purchase,
                                                      IAttributionCallbacks* callbackTarget) {
    calls_.push_back(
        {"ValidateAndSendInAppPurchase",
         {purchase.publicKey, purchase.signature, purchase.purchaseData, purchase.price, purchase.currency},
         purchase.additionalParameters});
    if (callbackTarget == nullptr) return;
    switch (answers_) {
        case ValidationAnswers::AtOnce:
            Answer(*callbackTarget, outcomeValid_, outcomeText_);
            break;
        case ValidationAnswers::Late:
            pending_.push_back(callbackTarget);
            break;
        case ValidationAnswers::Never:
            break;
    }
}

void FakeAttributionSdk::LogAdRevenue(const AdRevenue& adRevenue) {
    calls_.push_back({"LogAdRevenue",
                      {adRevenue.monetizationNetwork, std::to_string(adRevenue.mediationNetwork),
                       nlohmann::json(adRevenue.revenue).dump(), adRevenue.currency},
                      adRevenue.additionalParameters});
}

void FakeAttributionSdk::ClearCallbackTarget(IAttributionCallbacks* callbackTarget) {
    if (initTarget_ == callbackTarget) initTarget_ = nullptr;
    std::erase(pending_, callbackTarget);
}

void FakeAttributionSdk::SetValidationOutcome(bool valid, std::string text) {
    outcomeValid_ = valid;
    outcomeText_ = std::move(text);
}

bool FakeAttributionSdk::AnswerValidation(bool valid, const std::string& text) {
    if (pending_.empty()) return false;
    IAttributionCallbacks* target = pending_.front();
    pending_.pop_front();
    Answer(*target, valid, text);
    return true;
}

void FakeAttributionSdk::DeliverConversionData(const std::string& conversionData) {
    if (initTarget_ != nullptr) initTarget_->onConversionDataSuccess(conversionData);
}

void FakeAttributionSdk::FailConversionData(const std::string& error) {
    if (initTarget_ != nullptr) initTarget_->onConversionDataFail(error);
}

void FakeAttributionSdk::DeliverAppOpenAttribution(const std::string& attributionData) {
    if (initTarget_ != nullptr) initTarget_->onAppOpenAttribution(attributionData);
}

std::vector<FakeAttributionSdk::Call> FakeAttributionSdk::CallsNamed(const std::string& name) const {
    std::vector<Call> named;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(named),
                 [&](const Call& call) { return call.name == name; });
    return named;
}

void FakeAttributionSdk::Answer(IAttributionCallbacks& target, bool valid, const std::string& text) {
    if (valid) {
        target.didFinishValidateReceipt(text);
    } else {
        target.didFinishValidateReceiptWithError(text);
    }
}

}  // namespace Platform::Attribution
