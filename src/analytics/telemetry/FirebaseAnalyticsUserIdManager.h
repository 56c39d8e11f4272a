#pragma once

#include <memory>
#include <string>

namespace Orvex::Net {
class VorlinkComm;
class MessagesListenerHandle;
}  // namespace Orvex::Net

namespace Orvex::ZQFirebase {

// Names the signed-in user to the analytics SDK and the crash reporter: at
// Initialize from the stored user record (when it has a user id), then from
// every session reply of the backend connection (CreateSessionResponse),
// which replaces it. SetFirebaseUserId sets the analytics SDK's user id, the
// crash reporter's user id and the analytics user property "user_ingame_id",
// in this order. The listener stays while the manager lives (the whole
// application). Main thread (the connection's listeners run there).
class FirebaseAnalyticsUserIdManager {
public:
    static constexpr const char* UserInGameIdProperty = "user_ingame_id";

    // `comm` outlives the manager.
    explicit FirebaseAnalyticsUserIdManager(Net::VorlinkComm& comm);
    ~FirebaseAnalyticsUserIdManager();
    FirebaseAnalyticsUserIdManager(const FirebaseAnalyticsUserIdManager&) = delete;
    FirebaseAnalyticsUserIdManager& operator=(const FirebaseAnalyticsUserIdManager&) = delete;

    void Initialize();
    static void SetFirebaseUserId(const std::string& userId);

private:
    Net::VorlinkComm& comm_;
    std::shared_ptr<Net::MessagesListenerHandle> sessionListener_;
};

}  // namespace Orvex::ZQFirebase
