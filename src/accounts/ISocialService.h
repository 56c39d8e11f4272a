#pragma once

#include <string>
#include <vector>

#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"

namespace Orvex::Social {

// The contract of a login service (the social network's, the phone maker's).
// Every call and every notification comes on the main thread.
class ISocialService {
public:
    ISocialService() = default;
    ISocialService(const ISocialService&) = delete;
    ISocialService& operator=(const ISocialService&) = delete;
    virtual ~ISocialService() = default;

    // The service finished its set-up.
    [[nodiscard]] virtual Platform::EventSource<>& OnInitComplete() = 0;
    // The game logged the service out.
    [[nodiscard]] virtual Platform::EventSource<>& LoggedOut() = 0;
    // The player cancelled the login dialog.
    [[nodiscard]] virtual Platform::EventSource<>& CancelledLogin() = 0;
    // A login succeeded (or one already existed): the service's user id, then its token.
    [[nodiscard]] virtual Platform::EventSource<const std::string&, const std::string&>& LoggedIn() = 0;
    // The login dialog ended with an error.
    [[nodiscard]] virtual Platform::EventSource<>& LoginFailed() = 0;

    [[nodiscard]] virtual Platform::Task<void> Initialize(
        const std::string& appId, const std::vector<std::string>& loginPermissions) = 0;
    virtual void Login() = 0;
    virtual void Logout() = 0;
    virtual void TryLogout() = 0;
    [[nodiscard]] virtual bool IsInitialized() const = 0;
    [[nodiscard]] virtual bool IsLoggedIn() const = 0;
    // The signed-in account's user id and token; empty while logged out.
    [[nodiscard]] virtual std::string GetUserId() const = 0;
    [[nodiscard]] virtual std::string GetToken() const = 0;
};

}  // namespace Orvex::Social
