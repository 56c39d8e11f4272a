#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"
#include "ui/widgets/AndroidRatePopupImplementation.h"

namespace Orvex::UI {

// The frame of the prompt that asks the player to rate the game, over its
// own concrete subclass T (one service per class, found in the loaded
// scenes). It decides nothing about when to ask: the subclass gives the
// conditions, the order and the custom and pre-review popups, and records
// the counts. Once the game decides to ask (CanShowRatePopup, then
// ShowRatePopup) the steps are fixed: record the trigger, show the
// pre-review popup first when the subclass has one, then open the prompts
// by ImplementationOrder and record that a prompt was shown:
// - None: nothing opens (the prompt still counts as shown);
// - OnlyNative: the native prompt (see below when it is missing);
// - NativeFirstCustomNext: the native prompt, and the custom popup when
//   the native one reports it was not shown; the custom popup at once
//   when there is no native prompt;
// - OnlyCustom: the custom popup.
// Without a native prompt (Initialize has not run), OnlyNative logs an
// error and opens nothing; the prompt does not count as shown. Main
// thread only.
template <class T>
class RatePopupService : public Platform::Component {
public:
    static constexpr const char* NoNativePopupMessage =
        "[RatePopupService] The native rate popup is missing (Initialize has not run): nothing opens.";

    // The cached service; when it is missing or destroyed, the first active
    // T in the loaded scenes is found and cached. Null when none exists.
    [[nodiscard]] static T* Instance() {
        T* cached = InstanceSlot().Get();
        if (cached != nullptr) return cached;
        if (Platform::Engine* engine = Platform::Engine::TryCurrent()) cached = engine->FindObjectOfType<T>();
        InstanceSlot() = Platform::Handle<T>(cached);
        return cached;
    }

    // Makes the native prompt (the store's review flow, run on this
    // service); a second call changes nothing. Overrides call the base first.
    virtual void Initialize() {
        if (!nativeImplementation_)
            nativeImplementation_ = std::make_unique<AndroidRatePopupImplementation>(*this);
    }

    [[nodiscard]] bool CanShowRatePopup() { return ConditionsMet(); }

    // Runs the prompt flow; the caller asks CanShowRatePopup first. An order
    // outside the enumeration throws Platform::ArgumentOutOfRangeException
    // (after the trigger was recorded).
    void ShowRatePopup() {
        RegisterTriggeredRatePopup();
        if (PreReviewPopupEnabled()) {
            Platform::Handle<RatePopupService> self(this);
            OpenPreReviewPopup([self] {
                if (RatePopupService* service = self.Get()) service->OpenRatePopup();
            });
            return;
        }
        OpenRatePopup();
    }

    // The native prompt; null until Initialize.
    [[nodiscard]] IRatePopup* NativeImplementation() const noexcept { return nativeImplementation_.get(); }

protected:
    // Whether a pre-review popup comes first.
    [[nodiscard]] virtual bool PreReviewPopupEnabled() const { return false; }
    [[nodiscard]] virtual RatePopupOrder ImplementationOrder() const = 0;
    // Whether the game may ask now.
    [[nodiscard]] virtual bool ConditionsMet() = 0;
    // Shows the game's own rate popup.
    virtual void OpenCustomPopup() = 0;
    // Records that a prompt was opened.
    virtual void RegisterRatePopupShown() = 0;
    // Records that the player chose to rate; the subclass calls it from its
    // own popups, the base never does.
    virtual void RegisterUserRated() = 0;
    // Records that the prompt flow was triggered.
    virtual void RegisterTriggeredRatePopup() {}
    // Shows the pre-review popup; `proceedToRatePopupCallback` opens the
    // prompts when the player goes on (it does nothing once the service is
    // gone). Not calling it ends the flow.
    virtual void OpenPreReviewPopup(std::function<void()> proceedToRatePopupCallback) {
        (void)proceedToRatePopupCallback;
    }

    // Puts another native prompt in place of Initialize's (null removes it).
    void SetNativeImplementation(std::unique_ptr<IRatePopup> implementation) {
        nativeImplementation_ = std::move(implementation);
    }

private:
    static Platform::Handle<T>& InstanceSlot() {
        static Platform::Handle<T> instance;
        return instance;
    }

    void OpenRatePopup() {
        switch (ImplementationOrder()) {
            case RatePopupOrder::None:
                break;
            case RatePopupOrder::OnlyNative:
                if (!nativeImplementation_) {
                    Platform::Log::Error(NoNativePopupMessage);
                    return;
                }
                nativeImplementation_->ShowRatePopup(nullptr);
                break;
            case RatePopupOrder::NativeFirstCustomNext:
                if (nativeImplementation_) {
                    Platform::Handle<RatePopupService> self(this);
                    nativeImplementation_->ShowRatePopup([self](bool shown) {
                        if (shown) return;
                        if (RatePopupService* service = self.Get()) service->OpenCustomPopup();
                    });
                } else {
                    OpenCustomPopup();
                }
                break;
            case RatePopupOrder::OnlyCustom:
                OpenCustomPopup();
                break;
            default:
                throw Platform::ArgumentOutOfRangeException(
                    "Specified argument was out of the range of valid values. (Parameter "
                    "'ImplementationOrder')");
        }
        RegisterRatePopupShown();
    }

    std::unique_ptr<IRatePopup> nativeImplementation_;
};

}  // namespace Orvex::UI
