/*
 * Keeps one user id in step across the analytics SDK and the crash reporter. Initialize registers
 * a permanent session listener and then applies the stored id, both through the same static
 * setter, and the destructor unregisters the listener.
 */
#include "analytics/telemetry/FirebaseAnalyticsUserIdManager.h"

#include "core/persistence/UserService.h"
#include "net/backend/VorlinkComm.h"
#include "net/comm/MessagesListenerHandle.h"
#include "platform/telemetry/CrashReporter.h"
#include "platform/telemetry/MobileAnalytics.h"
#include "vorlink_user.pb.h"

namespace Orvex::ZQFirebase {

FirebaseAnalyticsUserIdManager::FirebaseAnalyticsUserIdManager(Net::VorlinkComm& comm) : comm_(comm) {}

FirebaseAnalyticsUserIdManager::~FirebaseAnalyticsUserIdManager() {
    if (sessionListener_) sessionListener_->Unregister();
}

void FirebaseAnalyticsUserIdManager::Initialize() {
    // Ends the earlier registration before its handle is overwritten, after which the manager
    // could no longer reach it to unregister.
    if (sessionListener_) sessionListener_->Unregister();
    sessionListener_ =
        comm_
            .CreateMessageListener<vorlink::user_proto::CreateSessionResponse>(
                [](const vorlink::user_proto::CreateSessionResponse& response) {
                    SetFirebaseUserId(response.user_id());
                })
            .OverrideDefaultCallbackLifetimeBehaviour(Net::CallbackLifetimeBehaviour::Permanent)
            .Register();
    const User::UserRecord user = User::UserService::GetUserData();
    // No record, no id and an empty id each leave the SDK ids untouched, until a session reply
    // supplies one.
    if (user != nullptr && user->UserId.has_value() && !user->UserId->empty())
        SetFirebaseUserId(*user->UserId);
}

void FirebaseAnalyticsUserIdManager::SetFirebaseUserId(const std::string& userId) {
    auto& analytics = Platform::Telemetry::MobileAnalytics::Current();
    analytics.SetUserId(userId);
    Platform::Telemetry::CrashReporter::Current().SetUserId(userId);
    analytics.SetUserProperty(UserInGameIdProperty, userId);
}

}  // namespace Orvex::ZQFirebase
