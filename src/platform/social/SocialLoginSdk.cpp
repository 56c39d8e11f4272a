/*
 * Chooses the process-wide login SDK and implements the fallback used when none is installed.
 * Current prefers the pointer given to SetCurrent and otherwise creates the fallback on demand; an
 * engine teardown hook clears both. The fallback hands its answers to AnswerLater, which posts
 * them to the current engine's timers, so callbacks run after the call that supplied them has
 * returned.
 */
#include "platform/social/SocialLoginSdk.h"

#include <memory>
#include <utility>

#include "platform/engine/Engine.h"

namespace Platform::Social {

namespace {

ISocialLoginSdk*& Installed() {
    static ISocialLoginSdk* installed = nullptr;
    return installed;
}

// The device's own SDK; made again after an engine is destroyed, so that a
// new engine starts with an SDK that is not set up.
std::unique_ptr<UnavailableSocialLoginSdk>& DeviceSdk() {
    static std::unique_ptr<UnavailableSocialLoginSdk> sdk;
    return sdk;
}

// Initialising this constant registers the hook once. The hook only forgets the installed SDK,
// which its caller owns, but destroys the fallback; that releases alive_, so answers still posted
// lapse.
const bool socialLoginResetRegistered = [] {
    Engine::RegisterTeardownHook([] {
        Installed() = nullptr;
        DeviceSdk().reset();
    });
    return true;
}();

// Runs `answer` in the engine's next timer phase unless `alive` has gone by then.
template <class F>
void AnswerLater(const std::shared_ptr<bool>& alive, F answer) {
    Engine* engine = Engine::TryCurrent();
    if (engine == nullptr) return;
    std::weak_ptr<bool> weak = alive;
    engine->AddTimer(0.0, true, [weak, answer = std::move(answer)]() mutable {
        if (weak.lock()) answer();
    });
}

}  // namespace

UnavailableSocialLoginSdk::UnavailableSocialLoginSdk() : alive_(std::make_shared<bool>(true)) {}

UnavailableSocialLoginSdk::~UnavailableSocialLoginSdk() = default;

void UnavailableSocialLoginSdk::Init(const SocialLoginInitOptions&, std::function<void()> onInitComplete,
                                     std::function<void(bool)>) {
    AnswerLater(alive_, [this, onInitComplete = std::move(onInitComplete)] {
        // Set before the callback, which can then see IsInitialized() as true. Using this here
        // relies on AnswerLater having checked alive_ first.
        initialized_ = true;
        if (onInitComplete) onInitComplete();
    });
}

void UnavailableSocialLoginSdk::LogInWithReadPermissions(const std::vector<std::string>&,
                                                         std::function<void(const LoginResult&)> callback) {
    // Captures no this, yet still goes unanswered if the SDK is destroyed before the timer runs.
    AnswerLater(alive_, [callback = std::move(callback)] {
        LoginResult result;
        result.Error = UnavailableError;
        if (callback) callback(result);
    });
}

void UnavailableSocialLoginSdk::GraphRequest(const std::string&, HttpMethod,
                                             std::function<void(const GraphResult&)> callback,
                                             const std::map<std::string, std::string>&) {
    AnswerLater(alive_, [callback = std::move(callback)] {
        GraphResult result;
        result.Error = UnavailableError;
        if (callback) callback(result);
    });
}

ISocialLoginSdk& SocialLogin::Current() {
    (void)socialLoginResetRegistered;
    if (ISocialLoginSdk* installed = Installed()) return *installed;
    auto& device = DeviceSdk();
    if (!device) device = std::make_unique<UnavailableSocialLoginSdk>();
    return *device;
}

void SocialLogin::SetCurrent(ISocialLoginSdk* sdk) noexcept {
    (void)socialLoginResetRegistered;
    Installed() = sdk;
}

}  // namespace Platform::Social
