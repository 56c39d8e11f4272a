#pragma once

#include <string>

#include "analytics/attribution/AppsFlyerTypes.h"
#include "platform/attribution/AttributionSdk.h"
#include "platform/engine/Component.h"

namespace ZQ_AppsFlyer {

// The target of the SDK's callbacks, a component on the manager's node. Each
// callback logs through AppsFlyerLogger and is forwarded to the delegate when
// one is set. Conversion data, attribution data and validation results are
// logged by their size only: they may identify the player. The delegate
// outlives the receiver or is cleared first. Main thread (the SDK calls it
// there).
class AppsFlyerCallbackReceiver final : public Platform::Component,
                                        public Platform::Attribution::IAttributionCallbacks {
public:
    void SetCallbackDelegate(AppsFlyerCallbackDelegate* callbackDelegate) noexcept {
        callbackDelegate_ = callbackDelegate;
    }

    void onConversionDataSuccess(const std::string& conversionData) override;
    void onConversionDataFail(const std::string& error) override;
    void onAppOpenAttribution(const std::string& attributionData) override;
    void onAppOpenAttributionFailure(const std::string& error) override;
    void didFinishValidateReceipt(const std::string& result) override;
    void didFinishValidateReceiptWithError(const std::string& error) override;

    // "(<n> characters)": how a private text is logged.
    [[nodiscard]] static std::string SizeOnly(const std::string& text);

protected:
    // Withdrawn from the process's SDK, so that no answer reaches a
    // destroyed receiver.
    void OnDestroy() override;

private:
    AppsFlyerCallbackDelegate* callbackDelegate_ = nullptr;
};

}  // namespace ZQ_AppsFlyer
