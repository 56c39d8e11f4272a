/*
 * Bridges the rate prompt between the game and a native C library. Calls go out through entry
 * point objects; reports come back through static functions that carry no context, so the started
 * delegate is kept in a file-level handle under a lock. A report copies that handle, queues an
 * operation for it, and Update later runs the operation on the main thread. StartWithDelegate has
 * to run first, since reports without a delegate are dropped.
 */
#include "accounts/services/CApiRateImplementation.h"

#include <cstdint>
#include <mutex>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/native/ZrRate.h"

namespace Vox_ZrServices::Rate::Implementations {

namespace {

using Platform::Native::NativeEntryPoint;
using Platform::Native::ZrPrime;
using Platform::Native::ZrServices;
namespace Rate = Platform::Native::ZrRate;

// The helper comes from ZrPrime, while the entry points after it come from ZrServices.
NativeEntryPoint<Rate::LoadHelperFn> loadHelper{ZrPrime, Rate::LoadHelper};
NativeEntryPoint<Rate::StartWithDelegateFn> startWithDelegate{ZrServices, Rate::StartWithDelegate};
NativeEntryPoint<Rate::QueryFn> canShowRatePopup{ZrServices, Rate::CanShowRatePopup};
NativeEntryPoint<Rate::QueryFn> showRatePopup{ZrServices, Rate::ShowRatePopup};
NativeEntryPoint<Rate::ShowWithIdFn> showRatePopupWithId{ZrServices, Rate::ShowRatePopupWithId};
NativeEntryPoint<Rate::CommandFn> disable{ZrServices, Rate::Disable};
NativeEntryPoint<Rate::CommandFn> enable{ZrServices, Rate::Enable};
NativeEntryPoint<Rate::CommandFn> experienceCompleted{ZrServices, Rate::ExperienceCompleted};
NativeEntryPoint<Rate::QueryFn> requestIgnoreAppOnBackgroundOnce{ZrServices,
                                                                 Rate::RequestIgnoreAppOnBackgroundOnce};
NativeEntryPoint<Rate::SetLogsEnabledFn> setLogsEnabled{ZrServices, Rate::SetLogsEnabled};

// The started delegate, written on the main thread and read by the native
// callbacks on theirs.
std::mutex managerLock;
Platform::Handle<ManagerDelegate::RateManagerDeleagate> manager;

// Registers the hook once, during static initialisation. The hook takes the lock because a native
// callback may be copying the handle at the same moment.
const bool teardownRegistered = [] {
    Platform::Engine::RegisterTeardownHook([] {
        std::lock_guard lock(managerLock);
        manager.Reset();
    });
    return true;
}();

// Returns a copy, so the lock is already free when the caller queues its operation.
Platform::Handle<ManagerDelegate::RateManagerDeleagate> CurrentManager() {
    std::lock_guard lock(managerLock);
    return manager;
}

// Queues `operation` on the delegate started at the time of the report; it
// runs only if that delegate still lives at the drain.
template <class Operation>
void QueueOnManager(Operation operation) {
    // The target is fixed here and not at the drain: a report made while delegate A is started
    // still goes to A, even if B is started before the next Update.
    Platform::Handle<ManagerDelegate::RateManagerDeleagate> target = CurrentManager();
    if (!target) return;
    CApiRateImplementation::SharedCallbackEvents().AddEvent(
        [target = std::move(target), operation = std::move(operation)] {
            if (ManagerDelegate::RateManagerDeleagate* delegate = target.Get()) operation(*delegate);
        });
}

}  // namespace

// C++ makes the first construction of a local static thread-safe, so callbacks on several threads
// may ask for the queue at once.
Vox_ServicesUtils::CallbackEvents& CApiRateImplementation::SharedCallbackEvents() {
    static Vox_ServicesUtils::CallbackEvents callbackEvents;
    return callbackEvents;
}

void CApiRateImplementation::StartWithDelegate(
    Platform::Handle<ManagerDelegate::RateManagerDeleagate> managerDelegate) {
    (void)teardownRegistered;
    {
        // The handle is stored before the native start, so a report made during that start finds
        // its delegate. The lock ends with this block because such a report takes it again in
        // CurrentManager, and holding it across the native call could deadlock.
        std::lock_guard lock(managerLock);
        manager = managerDelegate;
    }
    (void)SharedCallbackEvents();
    // Runs even when the handle turns out to be dead; only the native start below needs a live
    // delegate.
    loadHelper();
    ManagerDelegate::RateManagerDeleagate* delegate = managerDelegate.Get();
    if (delegate == nullptr) return;
    // Held in a local so that the text pointers handed over below stay valid throughout the native
    // call.
    const Settings::RateSettings settings = delegate->GetSettings();
    // Arguments are matched by position. The four texts share one pointer type, so swapping title,
    // message, later and OK would still compile and show wrong labels.
    startWithDelegate(
        settings.QuestionLimitPerVersion, static_cast<double>(settings.MinimumActiveTimePerSession),
        settings.MinimumSessionStarts, static_cast<double>(settings.MinimumDaysInterval),
        settings.MinimumPositiveExperiences, settings.Texts.Title().c_str(), settings.Texts.Message().c_str(),
        settings.Texts.LaterButton().c_str(), settings.Texts.OkButton().c_str(),
        &RateItPopupWillAppearCallback, &RateItPopupDidAppearCallback, &RatePopupWillDisappearCallback,
        &RateItPopupDidDisappearCallback,
        settings.WillUseNativePopup ? nullptr : &RateItPopupBehaviourCallback,
        settings.ShouldUseIOSNativePopup ? 1 : 0);
}

// Native queries answer with a number; any value but zero counts as true.
bool CApiRateImplementation::CanShowRatePopup() { return canShowRatePopup() != 0; }
bool CApiRateImplementation::ShowRatePopup() { return showRatePopup() != 0; }
bool CApiRateImplementation::ShowRatePopupWithId(const std::string& identifier) {
    return showRatePopupWithId(identifier.c_str()) != 0;
}
void CApiRateImplementation::Disable() { disable(); }
void CApiRateImplementation::Enable() { enable(); }
void CApiRateImplementation::ExperienceCompleted() { experienceCompleted(); }
bool CApiRateImplementation::RequestIgnoreAppOnBackgroundOnce() {
    return requestIgnoreAppOnBackgroundOnce() != 0;
}
void CApiRateImplementation::SetLogsEnabled(bool enabled) { setLogsEnabled(enabled ? 1 : 0); }

// Delegate operations run inside this call, so a slow one holds up the frame.
void CApiRateImplementation::Update() { SharedCallbackEvents().TryInvokeEvents(); }

void CApiRateImplementation::RateItPopupWillAppearCallback() {
    QueueOnManager(
        [](ManagerDelegate::RateManagerDeleagate& delegate) { delegate.PopupWillAppearBehaviour(); });
}

void CApiRateImplementation::RateItPopupDidAppearCallback() {
    QueueOnManager(
        [](ManagerDelegate::RateManagerDeleagate& delegate) { delegate.PopupDidAppearBehaviour(); });
}

void CApiRateImplementation::RatePopupWillDisappearCallback() {
    QueueOnManager(
        [](ManagerDelegate::RateManagerDeleagate& delegate) { delegate.PopupWillDisappearBehaviour(); });
}

void CApiRateImplementation::RateItPopupDidDisappearCallback() {
    QueueOnManager(
        [](ManagerDelegate::RateManagerDeleagate& delegate) { delegate.PopupDidDisappearBehaviour(); });
}

// Both native actions are captured by value, as the delegate receives them only at the drain,
// possibly after this callback has returned.
void CApiRateImplementation::RateItPopupBehaviourCallback(NativeAction rateBehaviour,
                                                          NativeAction cancelBehaviour) {
    QueueOnManager([rateBehaviour, cancelBehaviour](ManagerDelegate::RateManagerDeleagate& delegate) {
        // Wrapping gives the delegate a callable function even for a null pointer; calling it then
        // does nothing.
        std::function<void()> rate = [rateBehaviour] {
            if (rateBehaviour != nullptr) rateBehaviour();
        };
        std::function<void()> cancel = [cancelBehaviour] {
            if (cancelBehaviour != nullptr) cancelBehaviour();
        };
        delegate.ShowRatePopupBehaviour(std::move(rate), std::move(cancel));
    });
}

}  // namespace Vox_ZrServices::Rate::Implementations
