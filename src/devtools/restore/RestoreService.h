#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/runtime/SingletonComponent.h"
#include "platform/http/HttpClient.h"
#include "platform/routines/Enumerator.h"
#include "platform/tasks/Task.h"

namespace Corvalis::DevTools {

// A developer tool that puts an amount of a product (coins, gems, a pack)
// into a player's server-side wallet through the back office's wallet-items
// interface: PUT <endpoint>/v1/wallet_items/<user id>/items/<product name>
// with the amount as a bare JSON number. The back office wants HTTP Basic
// authorisation; the developer types the credentials into the authentication
// popup the first time they are needed, and the service keeps only their
// Basic token, in memory, for the rest of the run (until a request fails
// with a network error or 401). The player sees the change after restarting
// the application.
//
// Nothing in the game calls it: a developer reaches it from the debug
// console. No host, user name or password is built in. Neither the token,
// the password, the user name nor the user id is ever written to a log.
//
// One instance (SingletonComponent). Main thread only; the routines run on
// the shared routine runner and hold the service weakly, so a service
// destroyed mid-request ends its routines without touching it.
class RestoreService final : public Orvex::Core::SingletonComponent<RestoreService> {
public:
    static constexpr long UnauthorizedErrorCode = 401;
    static constexpr const char* PopupTitleText = "Backoffice Authentication";
    static constexpr const char* PopupConfirmButtonText = "Confirm";
    static constexpr const char* RequestFailedLog = "Backoffice Request Failed with error: ";
    static constexpr const char* RequestSucceededLog = "Backoffice Request Success. Please Restart App";
    static constexpr const char* ContentType = "application/json; charset=utf-8";
    static constexpr const char* EndpointRefusedMessage =
        "The back-office endpoint must be an https address without user info, query or fragment "
        "(plain http only to a loopback host).";

    // Stores the player and the endpoint ("/v1/" appended as given: an
    // endpoint ending in "/" gets a double slash). The credentials only ever
    // travel over https, or over plain http to this machine (127.0.0.0/8,
    // ::1, "localhost"): any other endpoint throws Platform::ArgumentException
    // EndpointRefusedMessage, as does an empty user id; nothing is stored then.
    void Initialize(const std::string& userId, const std::string& restoreServerURL);

    // Starts AddProductToWalletEnumerator on the shared routine runner and
    // returns at once. Throws Platform::InvalidOperationException before
    // Initialize, and Platform::ArgumentException for an empty product name.
    void AddProductToWallet(const std::string& productName, std::int32_t amount);

    [[nodiscard]] bool IsAuthenticated() const noexcept { return !authToken.empty(); }

    // The authentication popup's confirm callback: two non-empty texts make
    // the token (Base64 of the UTF-8 bytes of username ":" password, RFC
    // 7617); an empty one marks the authentication as cancelled and keeps
    // neither text.
    void CreateAuthToken(const std::string& username, const std::string& password);

    // Runs TriggerAuthenticationEnumerator when there is no token; ends at once otherwise.
    [[nodiscard]] Platform::Enumerator CheckAuthenticationEnumerator();
    // Replaces the top window with the authentication popup (title
    // PopupTitleText, button PopupConfirmButtonText) and waits, checking once
    // a frame, until there is a token or the authentication was cancelled.
    // A popup that cannot open (no window manager, a failed set-up; an error
    // is logged) or that closes without an answer (another window replaced
    // it) counts as cancelled, so that the routine never waits forever.
    [[nodiscard]] Platform::Enumerator TriggerAuthenticationEnumerator();
    // Authenticates; when cancelled, clears the mark and ends without a
    // request; otherwise sends the request of the product and amount.
    [[nodiscard]] Platform::Enumerator AddProductToWalletEnumerator(std::string productName,
                                                                    std::int32_t amount);
    // Sets the two headers, sends and waits. A network error or 401 clears
    // the token; every failure logs RequestFailedLog + the failure (the
    // status or the transport's text); success logs RequestSucceededLog.
    // Redirects are not followed: the credentials go to the endpoint only.
    [[nodiscard]] Platform::Enumerator SendRequest(Platform::Http::HttpRequest request);

    // The address of a product's wallet item: endpoint "/v1/wallet_items/"
    // user id "/items/" product name, the two names percent-encoded as path
    // segments.
    [[nodiscard]] std::string ProductAddress(const std::string& productName) const;

    // The client requests go through; null (the default) is the process-wide
    // curl client. Borrowed: the client outlives every request it serves.
    void SetHttpClient(Platform::Http::IHttpClient* client) noexcept { httpClient = client; }

    [[nodiscard]] bool IsCancelled() const noexcept { return isCancelled; }

private:
    static Platform::Enumerator CheckAuthentication(Platform::Handle<RestoreService> self);
    static Platform::Enumerator TriggerAuthentication(Platform::Handle<RestoreService> self);
    static Platform::Enumerator AddProduct(Platform::Handle<RestoreService> self, std::string productName,
                                           std::int32_t amount);
    static Platform::Enumerator Send(Platform::Handle<RestoreService> self,
                                     Platform::Http::HttpRequest request);

    [[nodiscard]] Platform::Http::IHttpClient& Client() const;

    std::string restoreServerURL;
    std::string userId;
    std::string authToken;
    bool isCancelled = false;
    Platform::Http::IHttpClient* httpClient = nullptr;
};

}  // namespace Corvalis::DevTools
