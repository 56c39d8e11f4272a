#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Corvalis::Content {

// The start-up's operational moments, published on the global event bus by
// the content version manager and the connecting state, turned into metrics
// by DatadogManager. Plain values.

// A downloaded content version was installed and its configuration loaded.
struct ConfigurationUpdateEvent {
    float Time = 0;  // seconds the update took
    std::int32_t PreviousVersion = 0;
    std::int32_t NextVersion = 0;
    std::int32_t FilesDownloaded = 0;
    std::int64_t FilesSize = 0;  // bytes
};

// The configuration went back to an earlier content version.
struct ConfigurationRestoreEvent {
    // How many characters of a table name or reason are kept.
    static constexpr std::size_t MaxTextLength = 20;

    ConfigurationRestoreEvent() = default;
    // The versions as decimal text; the table name and the reason cut to
    // MaxTextLength characters; an empty or absent reason is "none", an
    // absent table name stays absent.
    ConfigurationRestoreEvent(std::int32_t faultyContentVersion, std::int32_t fallbackContentVersion,
                              bool success, const std::optional<std::string>& tableName,
                              const std::optional<std::string>& reason);

    std::string FaultyContentVersion;
    std::string FallbackContentVersion;
    std::string Success;  // "True" or "False"
    std::string Reason;
    std::optional<std::string> FaultyTableName;
};

// A downloaded catalog lacked the file of a configuration table.
struct DownloadedConfigurationKeyMismatchEvent {
    std::string missingKey;
    std::int32_t currentContentVersion = 0;
    std::int32_t targetContentVersion = 0;
};

// A content download failed.
struct ConfigurationDownloadFailureEvent {
    std::int32_t currentContentVersion = 0;
    std::int32_t targetContentVersion = 0;
    std::string reason;
};

// A login ended.
struct LoginUpdateEvent {
    std::string Realm;
    bool Success = false;
    float Time = 0;  // seconds
};

// The first `maxLength` characters (code points) of `text`.
[[nodiscard]] std::string CutText(const std::string& text, std::size_t maxLength);

}  // namespace Corvalis::Content
