#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/util/Json.h"
#include "platform/util/EventSource.h"

namespace Orvex::Ostrel {

class OstrelLogger;
class ServerContent;
struct ServerResponse;

// Keeps the server contents per user id across runs in "SCP.data" (one JSON
// object: user id to the array of that user's contents), replaces older
// values of the same content, clears a user's contents when the back office
// answers a new "client_init", and announces each content on the main thread
// under its type.
//
// The file is written atomically (a temporary file in the same folder,
// synced, then renamed over it; one writer at a time) and read only up to
// MaxFileBytes: a larger or unreadable file is logged, the store starts empty
// and the next save replaces it.
//
// Main thread: answers arrive through "ostrel_server_response" published on
// the main thread, OnUserIdChanged is called where the user id is set. The
// store has no lock of its own.
class ServerContentPersistence {
public:
    static constexpr const char* FileName = "SCP.data";
    static constexpr std::size_t MaxFileBytes = 4 * 1024 * 1024;
    // Gives the analytics client's current user id.
    using UserIdSource = std::function<std::string()>;

    // Loads the file and subscribes to "ostrel_server_response". `logger` is
    // borrowed and outlives the store; `currentUserId` is called on the main
    // thread.
    ServerContentPersistence(std::filesystem::path saveDirectoryPath, const OstrelLogger& logger,
                             UserIdSource currentUserId);
    ~ServerContentPersistence();
    ServerContentPersistence(const ServerContentPersistence&) = delete;
    ServerContentPersistence& operator=(const ServerContentPersistence&) = delete;

    // Saves the file, then announces the current user's contents.
    void OnUserIdChanged();
    void OnServerResponse(const ServerResponse* serverResponse);

    void OnServerContentUpdate(const std::shared_ptr<ServerContent>& serverContent,
                               const std::string& userId);
    void StoreServerContent(const std::string& userId, const std::shared_ptr<ServerContent>& serverContent);
    void DispatchAndRemoveDeactivatedContents(const std::string& userId);
    void SaveContentsToPersistentStorage();
    void LoadContentsFromPersistentStorage();
    // The file's object, or an empty map when it is missing, too large or
    // does not hold an object.
    [[nodiscard]] Core::Json::Map ReadContentsFromPersistentStorage();

    // The stored contents of a user, in order (empty for an unknown user).
    [[nodiscard]] std::vector<std::shared_ptr<ServerContent>> ContentsOf(const std::string& userId) const;
    [[nodiscard]] const std::filesystem::path& SavePath() const noexcept { return savePath_; }

private:
    std::set<std::string> eventsThatClearPersistence_;
    std::map<std::string, std::vector<std::shared_ptr<ServerContent>>> serverContentsByUserId_;
    std::filesystem::path savePath_;
    const OstrelLogger* logger_;
    UserIdSource currentUserId_;
    Platform::Subscription responseSubscription_;
};

}  // namespace Orvex::Ostrel
