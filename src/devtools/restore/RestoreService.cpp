/*
 * Sends wallet changes to a back office over HTTP, asking for credentials through a popup when no
 * token is held. AddProductToWallet starts a routine that first authenticates, then builds a PUT
 * request and sends it. The popup's callback and the waiting routine meet only through two shared
 * fields, authToken and isCancelled, which the routine polls. Initialize must come first, since it
 * stores the user id and the address that requests are built from. Routines fetch the service
 * again from its handle after each wait, because it may be gone by then.
 */
#include "devtools/restore/RestoreService.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <string_view>
#include <utility>

#include "core/runtime/RoutineRunner.h"
#include "match/bots/BotGeneration.h"
#include "platform/crypto/Base64.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"
#include "windows/menus/AuthenticationPopup.h"
#include "windowscore/GenericPopup.h"
#include "windowscore/Window.h"

namespace Corvalis::DevTools {

namespace {

constexpr const char* LogTag = "[RestoreService] ";

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

bool IsLoopbackHost(const std::string& host) {
    if (Lowered(host) == "localhost" || host == "[::1]") return true;
    in_addr address{};
    if (inet_pton(AF_INET, host.c_str(), &address) != 1) return false;
    return (ntohl(address.s_addr) >> 24) == 127;
}

// Whether the credentials may travel to `endpoint`: https to a named host,
// plain http only to this machine. An endpoint with user info, a query or a
// fragment is refused, since the path appended to it would not be a path.
bool IsAllowedEndpoint(const std::string& endpoint) {
    const std::size_t schemeEnd = endpoint.find("://");
    if (schemeEnd == std::string::npos) return false;
    const std::string scheme = Lowered(std::string_view(endpoint).substr(0, schemeEnd));
    if (scheme != "https" && scheme != "http") return false;
    if (endpoint.find_first_of("?#") != std::string::npos) return false;
    const std::size_t authorityStart = schemeEnd + 3;
    const std::size_t authorityEnd = endpoint.find('/', authorityStart);
    // The authority is what lies between the scheme and the first slash, or the rest of the text
    // when there is no slash, such as "host:8443".
    const std::string authority =
        endpoint.substr(authorityStart, authorityEnd == std::string::npos ? std::string::npos
                                                                          : authorityEnd - authorityStart);
    // The user-info test must precede the cut at the first colon: "localhost:x@other" would
    // otherwise be read as host localhost although the request would go to other.
    if (authority.empty() || authority.find('@') != std::string::npos) return false;
    std::string host;
    // An IPv6 literal contains colons itself, so it is cut at the closing bracket instead.
    // "[::1]:8080" gives "[::1]", brackets kept, which is the form IsLoopbackHost compares with.
    if (authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string::npos) return false;
        host = authority.substr(0, close + 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    if (host.empty()) return false;
    return scheme == "https" || IsLoopbackHost(host);
}

bool IsAuthenticationPopupOpen() {
    try {
        const UI::Window* entry = UI::Window::AuthenticationPopup();
        return entry != nullptr && entry->IsOpen();
    } catch (const std::exception&) {
        // A lookup that throws counts as not open, so the routine waiting on the popup ends as
        // cancelled instead of failing inside its check.
        return false;
    }
}

}  // namespace

// Both checks run before either field is assigned, so a refused call leaves an earlier
// initialisation in force. A non-empty restoreServerURL is also what AddProductToWallet takes as
// the sign of being initialised.
void RestoreService::Initialize(const std::string& userId, const std::string& restoreServerURL) {
    if (userId.empty()) throw Platform::ArgumentException("The user id is empty.");
    if (!IsAllowedEndpoint(restoreServerURL)) throw Platform::ArgumentException(EndpointRefusedMessage);
    this->userId = userId;
    this->restoreServerURL = restoreServerURL + "/v1/";
}

void RestoreService::AddProductToWallet(const std::string& productName, std::int32_t amount) {
    if (restoreServerURL.empty()) {
        throw Platform::InvalidOperationException("The restore service is not initialised.");
    }
    if (productName.empty()) throw Platform::ArgumentException("The product name is empty.");
    (void)Orvex::Framework::Routines::RoutineRunner::StartRoutine(
        AddProductToWalletEnumerator(productName, amount));
}

// Both names are encoded so that a slash inside one cannot add a path level: "a/b" becomes
// "a%2Fb".
std::string RestoreService::ProductAddress(const std::string& productName) const {
    using Corvalis::Match::BotMatcherUtils;
    return restoreServerURL + "wallet_items/" + BotMatcherUtils::EncodePathSegment(userId) + "/items/" +
           BotMatcherUtils::EncodePathSegment(productName);
}

void RestoreService::CreateAuthToken(const std::string& username, const std::string& password) {
    if (username.empty() || password.empty()) {
        isCancelled = true;
        return;
    }
    authToken = Platform::Crypto::ToBase64(username + ":" + password);
}

// The member entry points only wrap this in a handle and call a static coroutine, so the suspended
// routine holds a handle and not a raw this pointer.
Platform::Enumerator RestoreService::CheckAuthenticationEnumerator() {
    return CheckAuthentication(Platform::Handle<RestoreService>(this));
}

Platform::Enumerator RestoreService::TriggerAuthenticationEnumerator() {
    return TriggerAuthentication(Platform::Handle<RestoreService>(this));
}

Platform::Enumerator RestoreService::AddProductToWalletEnumerator(std::string productName,
                                                                  std::int32_t amount) {
    return AddProduct(Platform::Handle<RestoreService>(this), std::move(productName), amount);
}

Platform::Enumerator RestoreService::SendRequest(Platform::Http::HttpRequest request) {
    return Send(Platform::Handle<RestoreService>(this), std::move(request));
}

Platform::Enumerator RestoreService::CheckAuthentication(Platform::Handle<RestoreService> self) {
    RestoreService* service = self.Get();
    if (service == nullptr || service->IsAuthenticated()) co_return;
    co_yield TriggerAuthentication(self);
}

Platform::Enumerator RestoreService::TriggerAuthentication(Platform::Handle<RestoreService> self) {
    if (self.Get() == nullptr) co_return;
    UI::GenericPopupInfo info;
    info.TitleText = PopupTitleText;
    info.ConfirmButtonText = PopupConfirmButtonText;
    // Nothing is left for this callback to do, as the typed texts arrive through the second
    // argument of SetupAsync below.
    info.ConfirmCallback = [] {};
    // The popup closes its layer's top window itself once it has handed the
    // texts over; a second close here would take the window beneath it too.
    info.ExitCallback = [] {};
    auto setUp = [self, info](UI::AuthenticationPopup* popup) -> Platform::Task<void> {
        if (popup == nullptr) return Platform::Task<void>::CompletedTask();
        return popup->SetupAsync(info, [self](const std::string& username, const std::string& password) {
            if (RestoreService* service = self.Get()) service->CreateAuthToken(username, password);
        });
    };
    Platform::Task<void> opening = Platform::Task<void>::CompletedTask();
    try {
        opening = UI::Window::ReplaceTopAsyncWithParameters<UI::AuthenticationPopup>(std::move(setUp));
    } catch (const std::exception& error) {
        Platform::Log::Error(std::string(LogTag) + "The authentication popup cannot open: " + error.what());
        self.Get()->isCancelled = true;
        co_return;
    }
    // The token and the cancel mark are tested before the popup's state. The popup closes after a
    // successful answer too, so testing for a closed popup first would turn that answer into a
    // cancellation.
    co_yield Platform::WaitUntil([self, opening] {
        RestoreService* service = self.Get();
        if (service == nullptr) return true;
        if (service->IsAuthenticated() || service->isCancelled) return true;
        if (opening.IsFaulted() || opening.IsCanceled()) {
            Platform::Log::Error(std::string(LogTag) + "The authentication popup cannot open: " +
                                 Platform::Log::DescribeException(opening.Exception()));
            // The closed test applies only once opening has completed; a popup still being set up
            // is not open yet and would be mistaken for a dismissed one.
            service->isCancelled = true;
        } else if (opening.IsCompletedSuccessfully() && !IsAuthenticationPopupOpen()) {
            // Closed without handing texts over (another window replaced it).
            service->isCancelled = true;
        }
        return service->isCancelled;
    });
}

Platform::Enumerator RestoreService::AddProduct(Platform::Handle<RestoreService> self,
                                                std::string productName, std::int32_t amount) {
    co_yield CheckAuthentication(self);
    RestoreService* service = self.Get();
    if (service == nullptr) co_return;
    if (service->isCancelled) {
        // The mark has to be cleared here, or the wait in the next TriggerAuthentication would end
        // at its first check, before the developer could answer.
        service->isCancelled = false;
        co_return;
    }
    Platform::Http::HttpRequest request;
    request.method = "PUT";
    request.url = service->ProductAddress(productName);
    // The body is the bare number as text, so an amount of 50 is sent as "50".
    request.body = std::to_string(amount);
    co_yield Send(self, std::move(request));
}

Platform::Enumerator RestoreService::Send(Platform::Handle<RestoreService> self,
                                          Platform::Http::HttpRequest request) {
    RestoreService* service = self.Get();
    if (service == nullptr) co_return;
    request.headers.emplace_back("content-type", ContentType);
    request.headers.emplace_back("authorization", "Basic " + service->authToken);
    request.followRedirects = false;
    Platform::Task<Platform::Http::HttpResponse> sending = service->Client().SendAsync(std::move(request));
    co_yield Platform::WaitUntil([sending] { return sending.IsCompleted(); });
    // The service may have been destroyed while the request was under way, so the pointer taken
    // before the wait must not be used again.
    service = self.Get();
    if (service == nullptr) co_return;
    const Platform::Http::HttpResponse response = sending.GetResult();
    if (response.IsSuccess()) {
        Platform::Log::Info(RequestSucceededLog);
        co_return;
    }
    const bool networkError = response.error != Platform::Http::HttpError::None;
    // Dropping the token makes the next call ask for credentials again. Other failures, such as a
    // 404 or 500, keep it, since they do not show that the credentials were wrong.
    if (networkError || response.status == UnauthorizedErrorCode) service->authToken.clear();
    Platform::Log::Error(std::string(RequestFailedLog) + response.Describe());
}

Platform::Http::IHttpClient& RestoreService::Client() const {
    return httpClient != nullptr ? *httpClient : Platform::Http::CurlHttpClient::Shared();
}

}  // namespace Corvalis::DevTools
