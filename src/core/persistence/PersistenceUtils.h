#pragma once

#include <functional>
#include <string>

namespace Orvex::Persistence {

// Wipes local data. Callers quit the application right after: the tables of
// a running persistence service are not touched.
class PersistenceUtils {
public:
    // Warns "[ZQPersistence] Cleaning Persistent Data Path \"<folder>\"",
    // then empties the persistent data folder.
    static void CleanPersistentData();
    // When `path` is a folder: deletes each sub-folder with everything in it,
    // then each file in it; the folder itself stays. Symbolic links are
    // removed, never followed.
    static void EmptyDirectory(const std::string& path);
    // Warns, then clears the cache of downloaded content through the cleaner
    // the content layer installed (nothing to clear without one).
    static void CleanCachedDownloadData();
    // CleanPersistentData, CleanCachedDownloadData, then warns and deletes
    // every player preference.
    static void CleanAllLocalData();

    // Installed by the content layer that keeps downloaded content; the
    // caller keeps whatever it captures alive while installed.
    static void SetDownloadedContentCleaner(std::function<void()> cleaner);
};

}  // namespace Orvex::Persistence
