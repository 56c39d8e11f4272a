#pragma once

#include <string>

namespace Platform::Telemetry {

// The crash-reporting service: what the game attaches to the next crash
// report (custom keys, log lines, the user id) and the non-fatal reports it
// sends on its own. Every call is fire and forget: nothing waits for it and
// its failures are not reported back. Main thread.
class ICrashReporter {
public:
    virtual ~ICrashReporter() = default;
    // Sets one custom key of the report; a later value replaces the earlier.
    virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
    // Appends one line to the report's log.
    virtual void Log(const std::string& message) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // Sends a non-fatal report of an exception of the named type, with the
    // calling place as its stack.
    virtual void RecordNonFatal(const std::string& exceptionTypeName) = 0;
};

// The service of a build without one: takes every call and does nothing.
class NoOpCrashReporter final : public ICrashReporter {
public:
    void SetCustomKey(const std::string&, const std::string&) override {}
    void Log(const std::string&) override {}
    void SetUserId(const std::string&) override {}
    void RecordNonFatal(const std::string&) override {}
};

// The process's crash-reporting service: the installed one, else the no-op
// service. Tests install a recording fake; it is uninstalled when an engine
// is destroyed.
class CrashReporter {
public:
    CrashReporter() = delete;

    // Any thread.
    [[nodiscard]] static ICrashReporter& Current() noexcept;
    // The caller keeps `reporter` alive while it is installed (null: the
    // no-op service again).
    static void SetCurrent(ICrashReporter* reporter) noexcept;
};

}  // namespace Platform::Telemetry
