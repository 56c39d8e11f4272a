#pragma once

#include <chrono>

namespace Platform {

// The calendar clock: what the device's clock says now, as universal time.
// Unlike the engine clocks it keeps running while the application is in the
// background, so it measures how long the application was away. It may jump
// when the user or the network sets the device's clock.
class IWallClock {
public:
    virtual ~IWallClock() = default;
    // Any thread.
    [[nodiscard]] virtual std::chrono::system_clock::time_point UtcNow() const = 0;
    // How far the device's local time is ahead of universal time now (its
    // time zone and daylight saving). Any thread.
    [[nodiscard]] virtual std::chrono::seconds LocalUtcOffset() const = 0;
};

// The operating system's clock.
class SystemWallClock final : public IWallClock {
public:
    [[nodiscard]] std::chrono::system_clock::time_point UtcNow() const override {
        return std::chrono::system_clock::now();
    }
    [[nodiscard]] std::chrono::seconds LocalUtcOffset() const override;
};

// A clock that moves only when told to, for tests: it starts at
// 2024-01-01 00:00:00 UTC unless given another moment, with a local offset of
// zero unless told another.
class ManualWallClock final : public IWallClock {
public:
    ManualWallClock() = default;
    explicit ManualWallClock(std::chrono::system_clock::time_point now) : now_(now) {}

    [[nodiscard]] std::chrono::system_clock::time_point UtcNow() const override { return now_; }
    void Set(std::chrono::system_clock::time_point now) noexcept { now_ = now; }
    void Advance(std::chrono::system_clock::duration by) noexcept { now_ += by; }
    [[nodiscard]] std::chrono::seconds LocalUtcOffset() const override { return offset_; }
    void SetLocalUtcOffset(std::chrono::seconds offset) noexcept { offset_ = offset; }

private:
    std::chrono::system_clock::time_point now_ = std::chrono::sys_days{std::chrono::year{2024} / 1 / 1};
    std::chrono::seconds offset_{0};
};

// The process-wide calendar clock that game code reads. Tests install a
// ManualWallClock; the system clock is back once the engine goes.
class WallClock {
public:
    WallClock() = delete;

    // The installed clock, else the system clock. Any thread.
    [[nodiscard]] static const IWallClock& Current() noexcept;
    [[nodiscard]] static std::chrono::system_clock::time_point UtcNow() { return Current().UtcNow(); }

    // Installs `clock` (null: the system clock again). The caller keeps it
    // alive while it is installed; it is uninstalled when an engine is
    // destroyed.
    static void SetCurrent(const IWallClock* clock) noexcept;
};

}  // namespace Platform
