/*
 * Wipes local data in three parts: the persistent data folder, downloaded content and player
 * preferences. Each wipe logs its warning before deleting, and the full wipe runs them in that
 * order, so an exception in one stops those after it. The content cleaner sits in a slot guarded
 * by a mutex, filled by one method and called by another.
 */
#include "core/persistence/PersistenceUtils.h"

#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/log/Log.h"

namespace Orvex::Persistence {

namespace fs = std::filesystem;

namespace {

constexpr const char* LogPrefix = "[ZQPersistence] ";

struct CleanerSlot {
    std::mutex mutex;
    std::function<void()> cleaner;
};

CleanerSlot& Cleaner() {
    static CleanerSlot slot;
    return slot;
}

}  // namespace

void PersistenceUtils::CleanPersistentData() {
    const std::string& folder = Platform::Application::PersistentDataPath();
    Platform::Log::Warning(std::string(LogPrefix) + "Cleaning Persistent Data Path \"" + folder + "\"");
    EmptyDirectory(folder);
}

void PersistenceUtils::EmptyDirectory(const std::string& path) {
    if (!fs::is_directory(path)) return;
    // Entries are collected first, because deleting while iterating leaves it open whether the
    // iterator still reports them.
    std::vector<fs::path> folders;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
        // is_directory follows links, so a link to a folder needs the second test to be removed as
        // a mere link.
        if (entry.is_directory() && !entry.is_symlink()) {
            folders.push_back(entry.path());
        } else {
            files.push_back(entry.path());
        }
    }
    for (const fs::path& folder : folders) fs::remove_all(folder);
    for (const fs::path& file : files) fs::remove(file);
}

void PersistenceUtils::CleanCachedDownloadData() {
    Platform::Log::Warning(std::string(LogPrefix) + "Cleaning all cached downloaded content");
    std::function<void()> cleaner;
    {
        // The cleaner is copied under the lock and called after its release, so it may install
        // another cleaner without a deadlock.
        std::lock_guard lock(Cleaner().mutex);
        cleaner = Cleaner().cleaner;
    }
    if (cleaner) cleaner();
}

void PersistenceUtils::CleanAllLocalData() {
    CleanPersistentData();
    CleanCachedDownloadData();
    Platform::Log::Warning(std::string(LogPrefix) + "Deleting all player preferences");
    Platform::PlayerPrefs::DeleteAll();
}

void PersistenceUtils::SetDownloadedContentCleaner(std::function<void()> cleaner) {
    std::lock_guard lock(Cleaner().mutex);
    Cleaner().cleaner = std::move(cleaner);
}

}  // namespace Orvex::Persistence
