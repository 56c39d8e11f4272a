/*
 * Plays the social network's side of the login SDK from memory. The game's commands are recorded
 * as text in calls_, then either set a field or park their callback: one slot for the set-up,
 * queues for logins and graph requests. CompleteInit, AnswerLogin and AnswerGraphRequest take a
 * parked callback out before running it. With auto-answering on, a zero-delay engine timer drives
 * the first two, while graph requests still wait for the test. The login itself lives in the
 * shared device, so it outlasts this object.
 */
#include "platform/social/FakeSocialLoginSdk.h"

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/util/Exceptions.h"

namespace Platform::Social {

namespace {

const char* BoolText(bool value) { return value ? "true" : "false"; }

const char* MethodName(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get:
            return "GET";
        case HttpMethod::Post:
            return "POST";
        case HttpMethod::Delete:
            return "DELETE";
    }
    return "?";
}

// An empty list gives an empty text, which is why cleared options are recorded as
// "SetDataProcessingOptions(; 0; 0)".
std::string Joined(const std::vector<std::string>& texts, const char* separator) {
    std::string joined;
    for (const auto& text : texts) {
        if (!joined.empty()) joined += separator;
        joined += text;
    }
    return joined;
}

}  // namespace

// A null device is replaced by a fresh one, so the other methods can dereference device_
// unchecked.
FakeSocialLoginSdk::FakeSocialLoginSdk(std::shared_ptr<FakeSocialLoginDevice> device)
    : device_(device ? std::move(device) : std::make_shared<FakeSocialLoginDevice>()),
      alive_(std::make_shared<bool>(true)) {}

FakeSocialLoginSdk::~FakeSocialLoginSdk() = default;

// A login left on the device by an earlier run stays hidden until CompleteInit has run.
bool FakeSocialLoginSdk::IsLoggedIn() const { return initialized_ && device_->keptLogin.has_value(); }

std::optional<AccessToken> FakeSocialLoginSdk::CurrentAccessToken() const {
    if (!IsLoggedIn()) return std::nullopt;
    return device_->keptLogin;
}

void FakeSocialLoginSdk::Init(const SocialLoginInitOptions& options, std::function<void()> onInitComplete,
                              std::function<void(bool)> onHideGame) {
    calls_.push_back("Init(" + options.AppId + ")");
    initOptions_ = options;
    // An empty callback still marks a set-up that CompleteInit finishes.
    onInitComplete_ = onInitComplete ? std::move(onInitComplete) : [] {};
    onHideGame_ = std::move(onHideGame);
    // Called again only to post a fresh timer, now that there is something to answer.
    if (autoAnswer_) SetAutoAnswer(true);
}

void FakeSocialLoginSdk::ActivateApp() { calls_.push_back("ActivateApp()"); }

void FakeSocialLoginSdk::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                  std::function<void(const LoginResult&)> callback) {
    calls_.push_back("LogInWithReadPermissions(" + Joined(permissions, ", ") + ")");
    pendingLogins_.push_back(std::move(callback));
    if (autoAnswer_) SetAutoAnswer(true);
}

void FakeSocialLoginSdk::LogOut() {
    calls_.push_back("LogOut()");
    // The device is shared, so a later run on it starts without a login too. Pending logins stay
    // pending.
    device_->keptLogin.reset();
}

void FakeSocialLoginSdk::SetDataProcessingOptions(const DataProcessingOptions& options) {
    calls_.push_back("SetDataProcessingOptions(" + Joined(options.Options, ", ") + "; " +
                     std::to_string(options.Country) + "; " + std::to_string(options.State) + ")");
    dataProcessingOptions_ = options;
}

void FakeSocialLoginSdk::SetAdvertiserTrackingEnabled(bool enabled) {
    calls_.push_back(std::string("SetAdvertiserTrackingEnabled(") + BoolText(enabled) + ")");
    advertiserTracking_ = enabled;
}

void FakeSocialLoginSdk::SetAutoLogAppEventsEnabled(bool enabled) {
    calls_.push_back(std::string("SetAutoLogAppEventsEnabled(") + BoolText(enabled) + ")");
    autoLogAppEvents_ = enabled;
}

void FakeSocialLoginSdk::GraphRequest(const std::string& query, HttpMethod method,
                                      std::function<void(const GraphResult&)> callback,
                                      const std::map<std::string, std::string>& formData) {
    calls_.push_back(std::string("GraphRequest(") + MethodName(method) + " " + query + ")");
    pendingGraph_.push_back({query, method, formData, std::move(callback)});
}

// Stores the mode and, when it is on, posts one timer. Without an engine only the flag is kept; a
// later Init, login or ScriptLogin tries again.
void FakeSocialLoginSdk::SetAutoAnswer(bool autoAnswer) {
    autoAnswer_ = autoAnswer;
    Engine* engine = autoAnswer ? Engine::TryCurrent() : nullptr;
    if (engine == nullptr) return;
    std::weak_ptr<bool> weak = alive_;
    engine->AddTimer(0.0, true, [this, weak] {
        // The timer may outlive this object, so the weak pointer is tested before any member is
        // read. Testing autoAnswer_ again lets SetAutoAnswer(false) stop a timer already posted.
        if (!weak.lock() || !autoAnswer_) return;
        if (HasPendingInit()) CompleteInit();
        AnswerScriptedLogins();
    });
}

void FakeSocialLoginSdk::ScriptLogin(LoginAnswer answer) {
    scriptedLogins_.push_back(std::move(answer));
    if (autoAnswer_ && !pendingLogins_.empty()) SetAutoAnswer(true);
}

void FakeSocialLoginSdk::AnswerScriptedLogins() {
    // Pairs the oldest login with the oldest script until either runs out: three logins and two
    // scripts leave one login pending. A login started inside a callback joins the same loop.
    while (!pendingLogins_.empty() && !scriptedLogins_.empty()) {
        LoginAnswer answer = std::move(scriptedLogins_.front());
        scriptedLogins_.pop_front();
        AnswerLogin(answer);
    }
}

void FakeSocialLoginSdk::CompleteInit() {
    if (!onInitComplete_) throw InvalidOperationException("FakeSocialLoginSdk: no set-up is pending.");
    // The slot is emptied first, so the callback sees no pending set-up and may call Init again.
    auto onInitComplete = std::exchange(onInitComplete_, nullptr);
    initialized_ = true;
    onInitComplete();
}

void FakeSocialLoginSdk::RaiseHideGame(bool isGameShown) {
    if (onHideGame_) onHideGame_(isGameShown);
}

void FakeSocialLoginSdk::AnswerLogin(const LoginAnswer& answer) {
    if (pendingLogins_.empty()) throw InvalidOperationException("FakeSocialLoginSdk: no login is pending.");
    auto callback = std::move(pendingLogins_.front());
    pendingLogins_.pop_front();
    LoginResult result;
    result.Cancelled = answer.cancelled;
    result.Error = answer.error;
    // On a cancel or an error the answer's token is ignored and a login already on the device
    // stays. On success the device is updated before the callback runs.
    if (!answer.cancelled && answer.error.empty()) {
        device_->keptLogin = answer.token;
        result.Token = answer.token;
    }
    if (callback) callback(result);
}

void FakeSocialLoginSdk::AnswerGraphRequest(const GraphResult& result) {
    if (pendingGraph_.empty())
        throw InvalidOperationException("FakeSocialLoginSdk: no graph request is pending.");
    FakeGraphRequest request = std::move(pendingGraph_.front());
    pendingGraph_.erase(pendingGraph_.begin());
    if (request.callback) request.callback(result);
}

int FakeSocialLoginSdk::CountOf(const std::string& callPrefix) const {
    int count = 0;
    for (const auto& call : calls_) {
        // Matches only at the start of the text: "Log" counts both "LogOut()" and the login calls,
        // and an empty prefix counts every record.
        if (call.rfind(callPrefix, 0) == 0) ++count;
    }
    return count;
}

}  // namespace Platform::Social
