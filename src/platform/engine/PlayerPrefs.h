#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

namespace Platform {

// Small typed key-value settings kept in one JSON file, "PlayerPrefs.json",
// in the persistent data folder. Loaded on first use; written by Save() and
// when the application quits. Thread-safe.
class PlayerPrefsStore {
public:
    explicit PlayerPrefsStore(std::filesystem::path file) : file_(std::move(file)) {}

    [[nodiscard]] std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0);
    [[nodiscard]] float GetFloat(const std::string& key, float defaultValue = 0);
    [[nodiscard]] std::string GetString(const std::string& key, const std::string& defaultValue = "");
    void SetInt(const std::string& key, std::int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    [[nodiscard]] bool HasKey(const std::string& key);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the file when something changed since the last write. A failed
    // write is logged; the values stay in memory.
    void Save();

    [[nodiscard]] const std::filesystem::path& File() const noexcept { return file_; }

private:
    using Value = std::variant<std::int32_t, float, std::string>;
    void EnsureLoaded();

    std::filesystem::path file_;
    std::mutex mutex_;
    std::map<std::string, Value> values_;
    bool loaded_ = false;
    bool dirty_ = false;
};

// Static facade over the current engine's store.
class PlayerPrefs {
public:
    [[nodiscard]] static std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0);
    [[nodiscard]] static float GetFloat(const std::string& key, float defaultValue = 0);
    [[nodiscard]] static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, std::int32_t value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    [[nodiscard]] static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
};

}  // namespace Platform
