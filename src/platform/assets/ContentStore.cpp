/*
 * Keeps byte strings as files in one folder, indexed by a map of key to size that mirrors
 * manifest.json. The methods that touch the store hold mutex_ for their whole run, and all but
 * Clear call EnsureLoaded under it, so the manifest is read on first use. Write and Remove change
 * the data file before the manifest.
 */
#include "platform/assets/ContentStore.h"

#include <openssl/evp.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "platform/log/Log.h"
#include "platform/util/AtomicFile.h"

namespace Platform::Assets {

namespace {

constexpr std::size_t MaxManifestBytes = 16 * 1024 * 1024;

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::size_t maxBytes) {
    AtomicFile::ReadResult read = AtomicFile::Read(path, maxBytes);
    if (read.status != AtomicFile::ReadStatus::Read) return std::nullopt;
    return std::move(read.text);
}

bool WriteWhole(const std::filesystem::path& path, const std::string& bytes) {
    return !AtomicFile::Write(path, bytes).has_value();
}

}  // namespace

ContentStore::ContentStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::string ContentStore::FileNameFor(const std::string& key) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(key.data(), key.size(), digest, &length, EVP_sha256(), nullptr);
    static constexpr char Hex[] = "0123456789abcdef";
    std::string name;
    name.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0xAF becomes "af", and the 32 bytes of a SHA-256 digest become 64
        // characters.
        name += Hex[digest[i] >> 4];
        name += Hex[digest[i] & 0xF];
    }
    return name;
}

void ContentStore::EnsureLoaded() {
    if (loaded_) return;
    // Set before reading, so a missing, oversized or malformed manifest means an empty store and
    // is not tried again on each call.
    loaded_ = true;
    auto text = ReadFile(folder_ / "manifest.json", MaxManifestBytes);
    if (!text) return;
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || json.value("format", 0) != ManifestFormat) return;
    auto entries = json.find("entries");
    if (entries == json.end() || !entries->is_object()) return;
    for (const auto& [key, size] : entries->items()) {
        if (size.is_number_integer()) entries_[key] = size.get<std::int64_t>();
    }
}

// The caller holds mutex_. The whole manifest is rewritten; a failure is only logged, leaving the
// file behind the entries in memory until a later save succeeds.
void ContentStore::SaveManifest() {
    nlohmann::json entries = nlohmann::json::object();
    for (const auto& [key, size] : entries_) entries[key] = size;
    nlohmann::json json{{"format", ManifestFormat}, {"entries", std::move(entries)}};
    if (!WriteWhole(folder_ / "manifest.json", json.dump())) {
        Log::Error("[ContentStore] Cannot write the manifest of " + folder_.string());
    }
}

bool ContentStore::Contains(const std::string& key) {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    if (entries_.count(key) == 0) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(folder_ / FileNameFor(key), ec);
}

std::optional<std::string> ContentStore::Read(const std::string& key, std::size_t maxBytes) {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    if (entries_.count(key) == 0) return std::nullopt;
    return ReadFile(folder_ / FileNameFor(key), maxBytes);
}

bool ContentStore::Write(const std::string& key, const std::string& bytes) {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    // File first, entry second: when this fails, the manifest does not gain a key whose bytes were
    // never stored.
    if (!WriteWhole(folder_ / FileNameFor(key), bytes)) {
        Log::Error("[ContentStore] Cannot store " + key + " in " + folder_.string());
        return false;
    }
    entries_[key] = static_cast<std::int64_t>(bytes.size());
    SaveManifest();
    return true;
}

void ContentStore::Remove(const std::string& key) {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    std::error_code ec;
    // The error is ignored: the entry goes even when the file cannot be deleted, and Read then
    // reports the key as absent.
    std::filesystem::remove(folder_ / FileNameFor(key), ec);
    if (entries_.erase(key) != 0) SaveManifest();
}

void ContentStore::Clear() {
    std::lock_guard lock(mutex_);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    entries_.clear();
    // Keeps a manifest that could not be deleted from bringing old entries back into this object.
    loaded_ = true;
}

// Counts the entries, without checking that their files still exist.
std::size_t ContentStore::Count() {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    return entries_.size();
}

}  // namespace Platform::Assets
