#pragma once

#include <functional>

#include "core/persistence/UserData.h"
#include "platform/util/EventSource.h"

namespace Orvex::User {

// Holds the record of the signed-in user.
class IUserService {
public:
    virtual ~IUserService() = default;
    // The current record, or none.
    [[nodiscard]] virtual UserRecord GetUserData() const = 0;
    // Replaces the record (none signs the user out).
    virtual void SetUserData(UserRecord record) = 0;
    // The same record under a second name.
    [[nodiscard]] virtual UserRecord GetUser() const = 0;
    virtual void SetUser(UserRecord record) = 0;
};

// Called with the previous record and the new one.
using UserWillUpdateEventHandler = std::function<void(const UserRecord& from, const UserRecord& to)>;
using UserUpdatedEventHandler = std::function<void(const UserRecord& from, const UserRecord& to)>;

// The static facade. Its implementation is replaceable; by default a
// DefaultUserService made on first use, which does not load the stored record.
// Whoever installs another keeps it alive until it is replaced.
//
// UserWillUpdate is raised before each replacement (the facade still returns
// the old record), UserUpdated after it; handlers run synchronously on the
// assigning thread, in the order they were added, and a handler that throws
// stops that raise and its failure reaches the assigning code. Adding and
// removing handlers is safe from any thread: keep the Subscription, dropping
// it removes the handler.
class UserService {
public:
    [[nodiscard]] static IUserService* Implementation();
    // Null restores the default.
    static void SetImplementation(IUserService* implementation);

    [[nodiscard]] static UserRecord GetUserData() { return Implementation()->GetUserData(); }
    static void SetUserData(UserRecord record) { Implementation()->SetUserData(std::move(record)); }
    [[nodiscard]] static UserRecord GetUser() { return Implementation()->GetUser(); }
    static void SetUser(UserRecord record) { Implementation()->SetUser(std::move(record)); }

    [[nodiscard]] static Platform::Subscription SubscribeUserWillUpdate(UserWillUpdateEventHandler handler);
    [[nodiscard]] static Platform::Subscription SubscribeUserUpdated(UserUpdatedEventHandler handler);

    // Raised by implementations around a replacement.
    static void SignalUserWillUpdate(const UserRecord& from, const UserRecord& to);
    static void SignalUserUpdated(const UserRecord& from, const UserRecord& to);
};

}  // namespace Orvex::User
