/*
 * Keeps typed settings in a map that is filled from a JSON file on first access and written back
 * by Save. Getters, setters and deletions take the mutex, then call EnsureLoaded, then touch the
 * map. Changes set dirty_, which Save checks and clears after a successful write. The static
 * functions at the end forward to the store of the current engine.
 */
#include "platform/engine/PlayerPrefs.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/util/AtomicFile.h"

namespace Platform {

namespace {
// Preferences are a handful of short values; a larger file is not ours.
constexpr std::uintmax_t MaxPrefsFileBytes = 4 * 1024 * 1024;
}  // namespace

// Does not lock, so the caller must already hold mutex_.
void PlayerPrefsStore::EnsureLoaded() {
    if (loaded_) return;
    // Set before the file is read, so a missing, oversized or malformed file is tried once and
    // then counts as empty, rather than being read and logged again on each access.
    loaded_ = true;
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    auto size = std::filesystem::file_size(file_, ec);
    if (ec || size > MaxPrefsFileBytes) {
        Log::Error("[PlayerPrefs] Ignoring unreadable preferences file " + file_.string());
        return;
    }
    std::ifstream in(file_, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    // The last argument turns parse exceptions off; bad syntax yields a discarded value, tested
    // below.
    auto json = nlohmann::json::parse(buffer.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Error("[PlayerPrefs] Ignoring malformed preferences file " + file_.string());
        return;
    }
    // The JSON type decides which alternative is stored. Booleans, nulls, arrays and nested
    // objects are skipped.
    for (auto& [key, value] : json.items()) {
        if (value.is_number_integer()) {
            values_[key] = value.get<std::int32_t>();
        } else if (value.is_number_float()) {
            values_[key] = value.get<float>();
        } else if (value.is_string()) {
            values_[key] = value.get<std::string>();
        }
    }
}

std::int32_t PlayerPrefsStore::GetInt(const std::string& key, std::int32_t defaultValue) {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // The stored type must match exactly, with no conversion: after SetFloat("volume", 0.5f),
    // GetInt("volume", 7) finds the key but returns 7.
    if (auto* v = std::get_if<std::int32_t>(&it->second)) return *v;
    return defaultValue;
}

float PlayerPrefsStore::GetFloat(const std::string& key, float defaultValue) {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return defaultValue;
}

std::string PlayerPrefsStore::GetString(const std::string& key, const std::string& defaultValue) {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return defaultValue;
}

void PlayerPrefsStore::SetInt(const std::string& key, std::int32_t value) {
    std::lock_guard lock(mutex_);
    // Loading has to come before the write; a load that came later would put the file's old value
    // back over the new one.
    EnsureLoaded();
    // Replaces the type along with the value, so a key that held a string becomes an integer.
    values_[key] = value;
    dirty_ = true;
}

void PlayerPrefsStore::SetFloat(const std::string& key, float value) {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    values_[key] = value;
    dirty_ = true;
}

void PlayerPrefsStore::SetString(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    values_[key] = value;
    dirty_ = true;
}

bool PlayerPrefsStore::HasKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    // True whatever type the value has, so a typed getter may still return its default.
    return values_.count(key) != 0;
}

void PlayerPrefsStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    // Erasing an absent key leaves dirty_ as it was and causes no write.
    if (values_.erase(key) != 0) dirty_ = true;
}

void PlayerPrefsStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    values_.clear();
    dirty_ = true;
}

void PlayerPrefsStore::Save() {
    std::lock_guard lock(mutex_);
    // No EnsureLoaded is needed here: dirty_ is set only by methods that have loaded first, so an
    // untouched store never replaces the file with an empty one.
    if (!dirty_) return;
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        // Writes each value as its own JSON type. A float 2.0 is written as 2.0, not 2, so it
        // loads as a float again.
        std::visit([&](const auto& v) { json[key] = v; }, value);
    }
    if (const std::optional<std::string> failure = AtomicFile::Write(file_, json.dump())) {
        Log::Error("[PlayerPrefs] Failed to replace " + file_.string() + ": " + *failure);
        // Leaves dirty_ set, so the next Save tries again.
        return;
    }
    dirty_ = false;
}

std::int32_t PlayerPrefs::GetInt(const std::string& key, std::int32_t d) {
    return Engine::Current().PlayerPrefs().GetInt(key, d);
}
float PlayerPrefs::GetFloat(const std::string& key, float d) {
    return Engine::Current().PlayerPrefs().GetFloat(key, d);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& d) {
    return Engine::Current().PlayerPrefs().GetString(key, d);
}
void PlayerPrefs::SetInt(const std::string& key, std::int32_t v) {
    Engine::Current().PlayerPrefs().SetInt(key, v);
}
void PlayerPrefs::SetFloat(const std::string& key, float v) {
    Engine::Current().PlayerPrefs().SetFloat(key, v);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& v) {
    Engine::Current().PlayerPrefs().SetString(key, v);
}
bool PlayerPrefs::HasKey(const std::string& key) { return Engine::Current().PlayerPrefs().HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { Engine::Current().PlayerPrefs().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Engine::Current().PlayerPrefs().DeleteAll(); }
void PlayerPrefs::Save() { Engine::Current().PlayerPrefs().Save(); }

}  // namespace Platform
