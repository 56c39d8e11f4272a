#include "core/persistence/UserService.h"

#include "core/persistence/AbstractPersistenceService.h"
#include "core/persistence/DefaultUserService.h"
#include "core/runtime/ServiceProvider.h"

namespace Orvex::User {

namespace {

using Provider = Core::ServiceProvider<IUserService, DefaultUserService>;
using RecordEvent = Platform::EventSource<UserRecord, UserRecord>;

RecordEvent& WillUpdateEvent() {
    static RecordEvent event;
    return event;
}

RecordEvent& UpdatedEvent() {
    static RecordEvent event;
    return event;
}

// Lets persistence find the signed-in user's id without depending on this
// component: installed whenever the user component is linked in.
const bool userAccessorsRegistered = [] {
    Persistence::AbstractPersistenceService::RegisterUserAccessors(
        []() -> std::shared_ptr<const void> { return UserService::GetUserData(); },
        [](const void* record) -> std::optional<std::string> {
            return static_cast<const UserData*>(record)->UserId;
        });
    return true;
}();

}  // namespace

IUserService* UserService::Implementation() {
    (void)userAccessorsRegistered;
    return Provider::Implementation();
}

void UserService::SetImplementation(IUserService* implementation) {
    Provider::SetImplementation(implementation);
}

Platform::Subscription UserService::SubscribeUserWillUpdate(UserWillUpdateEventHandler handler) {
    return WillUpdateEvent().Subscribe(std::move(handler));
}

Platform::Subscription UserService::SubscribeUserUpdated(UserUpdatedEventHandler handler) {
    return UpdatedEvent().Subscribe(std::move(handler));
}

void UserService::SignalUserWillUpdate(const UserRecord& from, const UserRecord& to) {
    WillUpdateEvent().Raise(from, to);
}

void UserService::SignalUserUpdated(const UserRecord& from, const UserRecord& to) {
    UpdatedEvent().Raise(from, to);
}

}  // namespace Orvex::User
