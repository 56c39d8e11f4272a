/*
 * Keeps a list of contents per user id in memory and mirrors it to a JSON file. Loaded objects and
 * server answers go through the same update path, which merges each content into the user's list
 * and announces it if that user is the current one. An answer may first deactivate all that the
 * user had; whatever it does not bring back is then announced and removed before the file is
 * saved. Failures to read or write are logged and leave the store in memory usable.
 */
#include "analytics/ServerContentPersistence.h"

#include <algorithm>
#include <any>
#include <exception>
#include <utility>

#include "analytics/IOstrel.h"
#include "analytics/OstrelLogger.h"
#include "analytics/ServerContent.h"
#include "analytics/ServerContentFactory.h"
#include "core/events/EventDispatcher.h"
#include "platform/util/AtomicFile.h"

namespace Orvex::Ostrel {

// The file is loaded in the body because loading already uses the path, the logger and the user id
// source. It also comes before the subscription, so an answer is merged into the loaded contents.
ServerContentPersistence::ServerContentPersistence(std::filesystem::path saveDirectoryPath,
                                                   const OstrelLogger& logger, UserIdSource currentUserId)
    : eventsThatClearPersistence_{"client_init"},
      savePath_(std::move(saveDirectoryPath) / FileName),
      logger_(&logger),
      currentUserId_(std::move(currentUserId)) {
    LoadContentsFromPersistentStorage();
    // The subscription is the last member declared and so the first destroyed, ahead of the
    // members its handler uses.
    responseSubscription_ = Core::EventDispatcher<>::GlobalInstance().Subscribe(
        std::string(ServerResponse::EventDispatcherEventName),
        [this](const std::string&, const Core::ObjectArray& args) {
            const ServerResponse* response = nullptr;
            if (!args.empty()) {
                // The pointer form of any_cast gives null on a mismatch instead of throwing, and
                // it needs the exact type, const included. An argument of neither type leaves
                // `response` null, which OnServerResponse logs.
                if (const auto* shared =
                        std::any_cast<std::shared_ptr<const ServerResponse>>(&args.front())) {
                    response = shared->get();
                } else if (const auto* plain = std::any_cast<const ServerResponse*>(&args.front())) {
                    response = *plain;
                }
            }
            OnServerResponse(response);
        });
}

ServerContentPersistence::~ServerContentPersistence() = default;

// An empty user id, or one with nothing stored, announces nothing, but the save has been done by
// then.
void ServerContentPersistence::OnUserIdChanged() {
    SaveContentsToPersistentStorage();
    const std::string userId = currentUserId_ ? currentUserId_() : std::string();
    if (userId.empty()) return;
    const auto found = serverContentsByUserId_.find(userId);
    if (found == serverContentsByUserId_.end()) return;
    // A copy: announcing may run listeners that change the store.
    const auto contents = found->second;
    for (const auto& content : contents) {
        content->Dispatch();
    }
}

// The order matters: deactivate, apply the new contents, drop what is still inactive, save. If A
// and B are stored and a clearing answer carries only A with a value, both are deactivated, A
// becomes active again, and B is announced with its default value and removed.
void ServerContentPersistence::OnServerResponse(const ServerResponse* serverResponse) {
    if (serverResponse == nullptr) {
        logger_->Error("Server Response cannot be null!");
        return;
    }
    const std::string& userId = serverResponse->userId;
    if (userId.empty()) {
        logger_->Error("UserId cannot be null or empty on Server Response!");
        return;
    }
    const bool clears = std::any_of(
        eventsThatClearPersistence_.begin(), eventsThatClearPersistence_.end(),
        [&](const std::string& type) { return serverResponse->originClientEvents.contains(type); });
    // Contents are only marked here, not erased, so that one the answer sends again keeps its
    // object and the others can still be announced.
    if (clears) {
        const auto found = serverContentsByUserId_.find(userId);
        if (found != serverContentsByUserId_.end()) {
            for (const auto& content : found->second) {
                content->Deactivate();
            }
        }
    }
    for (const auto& content : serverResponse->contents) {
        if (content != nullptr) {
            OnServerContentUpdate(content, userId);
        }
    }
    DispatchAndRemoveDeactivatedContents(userId);
    // Saved after the removal, so that dropped contents do not return at the next load.
    SaveContentsToPersistentStorage();
}

void ServerContentPersistence::OnServerContentUpdate(const std::shared_ptr<ServerContent>& serverContent,
                                                     const std::string& userId) {
    StoreServerContent(userId, serverContent);
    // Contents of other users are stored silently; OnUserIdChanged announces them once their user
    // is the current one.
    if (currentUserId_ && userId == currentUserId_()) {
        serverContent->Dispatch();
    }
}

void ServerContentPersistence::StoreServerContent(const std::string& userId,
                                                  const std::shared_ptr<ServerContent>& serverContent) {
    // Creates the user's list on first use.
    auto& contents = serverContentsByUserId_[userId];
    const auto same = std::find_if(
        contents.begin(), contents.end(),
        [&](const std::shared_ptr<ServerContent>& stored) { return stored->IsSameContent(*serverContent); });
    if (same != contents.end()) {
        // The stored object keeps its identity (listeners may hold it); it
        // becomes active again when the new value is present.
        (*same)->OverrideContent(serverContent->Content());
    } else {
        contents.push_back(serverContent);
    }
}

void ServerContentPersistence::DispatchAndRemoveDeactivatedContents(const std::string& userId) {
    const auto found = serverContentsByUserId_.find(userId);
    if (found == serverContentsByUserId_.end()) return;
    // Works on a copy cut down to the inactive contents, so they are still in the store while they
    // are announced and leave it only afterwards.
    auto inactive = found->second;
    std::erase_if(inactive, [](const std::shared_ptr<ServerContent>& content) { return content->Active(); });
    for (const auto& content : inactive) {
        content->Dispatch();
    }
    std::erase_if(found->second,
                  [](const std::shared_ptr<ServerContent>& content) { return !content->Active(); });
    // Without this the file would keep an empty array for the user.
    if (found->second.empty()) {
        serverContentsByUserId_.erase(found);
    }
}

void ServerContentPersistence::SaveContentsToPersistentStorage() {
    Core::Json::Map file;
    for (const auto& [userId, contents] : serverContentsByUserId_) {
        Core::Json::Value::List list;
        list.reserve(contents.size());
        for (const auto& content : contents) {
            list.emplace_back(content->ToDictionary());
        }
        file.Set(userId, Core::Json::Value(std::move(list)));
    }
    // A returned failure and a thrown exception end in the same log line, and neither reaches the
    // caller. The contents in memory are untouched, so a later save writes them again.
    std::optional<std::string> failure;
    try {
        failure =
            Platform::AtomicFile::Write(savePath_, Core::Json::Serialize(Core::Json::Value(std::move(file))));
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (failure) {
        logger_->Error("Server content list serialization failed: " + *failure);
        return;
    }
    logger_->Info("Server contents saved to persistent storage");
}

// A user whose value is not an array, and elements that are not objects, are passed over without a
// log; the factory logs the objects it refuses. None of these enter the store, so the next save
// drops them from the file. If a user's array holds the same content twice, the later value wins.
void ServerContentPersistence::LoadContentsFromPersistentStorage() {
    const Core::Json::Map file = ReadContentsFromPersistentStorage();
    for (const auto& [userId, value] : file) {
        const auto* list = value.TryGet<Core::Json::Value::List>();
        if (list == nullptr) continue;
        for (const Core::Json::Value& element : *list) {
            const auto* object = element.TryGet<Core::Json::Map>();
            if (object == nullptr) continue;
            if (auto content = ServerContentFactory::FromDictionary(*object, *logger_)) {
                OnServerContentUpdate(content, userId);
            }
        }
    }
}

// Only the Read status goes on to parsing. Every other outcome, a standard exception included, is
// logged and gives an empty map, so the constructor completes with an empty store.
Core::Json::Map ServerContentPersistence::ReadContentsFromPersistentStorage() {
    try {
        Platform::AtomicFile::ReadResult read = Platform::AtomicFile::Read(savePath_, MaxFileBytes);
        switch (read.status) {
            case Platform::AtomicFile::ReadStatus::Missing:
                // Expected on a first run: said, but not as a warning.
                logger_->Info(savePath_.string() +
                              " not found! ignore this message if it's the first time running Ostrel");
                return {};
            case Platform::AtomicFile::ReadStatus::TooLarge:
                logger_->Error("Error deserializing Ostrel server contents: the file is larger than " +
                               std::to_string(MaxFileBytes) + " bytes");
                return {};
            case Platform::AtomicFile::ReadStatus::Unreadable:
                logger_->Error("Error deserializing Ostrel server contents: " + read.error);
                return {};
            case Platform::AtomicFile::ReadStatus::Read:
                break;
        }
        Core::Json::Value parsed = Core::Json::Deserialize(read.text);
        if (auto* map = parsed.TryGet<Core::Json::Map>()) {
            return std::move(*map);
        }
        logger_->Error("Failed to deserialize Ostrel server contents!");
    } catch (const std::exception& error) {
        logger_->Error(std::string("Error deserializing Ostrel server contents: ") + error.what());
    }
    return {};
}

// Returns a copy of the list but shares the contents: later additions and removals do not show in
// it, while a changed value does.
std::vector<std::shared_ptr<ServerContent>> ServerContentPersistence::ContentsOf(
    const std::string& userId) const {
    const auto found = serverContentsByUserId_.find(userId);
    return found == serverContentsByUserId_.end() ? std::vector<std::shared_ptr<ServerContent>>{}
                                                  : found->second;
}

}  // namespace Orvex::Ostrel
