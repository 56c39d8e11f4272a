/*
 * Receives the attribution SDK's callbacks, logs each one and passes it on unchanged to the
 * delegate. Success payloads go to the normal log by their length alone, while error texts are
 * logged whole through the error log. With no delegate set, a callback ends after its log line.
 */
#include "analytics/attribution/AppsFlyerCallbackReceiver.h"

#include "analytics/attribution/AppsFlyerLogger.h"

namespace ZQ_AppsFlyer {

// A text of 1200 bytes is logged as "(1200 characters)"; none of its content enters the line.
std::string AppsFlyerCallbackReceiver::SizeOnly(const std::string& text) {
    return "(" + std::to_string(text.size()) + " characters)";
}

// The delegate is dropped first, so a callback that still arrives during teardown is logged but
// forwarded to nobody. Passing this names which target to withdraw.
void AppsFlyerCallbackReceiver::OnDestroy() {
    callbackDelegate_ = nullptr;
    Platform::Attribution::AttributionSdk::Current().ClearCallbackTarget(this);
}

void AppsFlyerCallbackReceiver::onConversionDataSuccess(const std::string& conversionData) {
    AppsFlyerLogger::Log("onConversionDataSuccess: " + SizeOnly(conversionData));
    if (callbackDelegate_ != nullptr) callbackDelegate_->OnConversionDataSuccess(conversionData);
}

// The log line says onConversionDataFailure, not the method's name; search the logs for that text.
void AppsFlyerCallbackReceiver::onConversionDataFail(const std::string& error) {
    AppsFlyerLogger::LogError("onConversionDataFailure: " + error);
    if (callbackDelegate_ != nullptr) callbackDelegate_->OnConversionDataFail(error);
}

void AppsFlyerCallbackReceiver::onAppOpenAttribution(const std::string& attributionData) {
    AppsFlyerLogger::Log("onAppOpenAttributionSuccess: " + SizeOnly(attributionData));
    if (callbackDelegate_ != nullptr) callbackDelegate_->OnAppOpenAttributionSuccess(attributionData);
}

void AppsFlyerCallbackReceiver::onAppOpenAttributionFailure(const std::string& error) {
    AppsFlyerLogger::LogError("onAppOpenAttributionFailure: " + error);
    if (callbackDelegate_ != nullptr) callbackDelegate_->OnAppOpenAttributionFail(error);
}

// When the delegate is EngineSdkAppsFlyerImplementation, this answer ends the validation in
// progress and stops its timer.
void AppsFlyerCallbackReceiver::didFinishValidateReceipt(const std::string& result) {
    AppsFlyerLogger::Log("didFinishValidateReceipt: " + SizeOnly(result));
    if (callbackDelegate_ != nullptr) callbackDelegate_->OnPurchaseValidationSuccess(result);
}

void AppsFlyerCallbackReceiver::didFinishValidateReceiptWithError(const std::string& error) {
    AppsFlyerLogger::LogError("didFinishValidateReceiptWithError: " + error);
    if (callbackDelegate_ != nullptr) callbackDelegate_->OnPurchaseValidationFail(error);
}

}  // namespace ZQ_AppsFlyer
