#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "platform/engine/Engine.h"
#include "support/LogCapture.h"

namespace CorvaTest {

// A fresh temporary folder, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    [[nodiscard]] const std::filesystem::path& Path() const noexcept { return path_; }

private:
    std::filesystem::path path_;
};

// One engine on the manual clock with a temporary data folder and a log
// capture, booted before the test body runs.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() : EngineTest(nullptr) {}
    // `beforeBoot` runs once the engine exists and before it boots (register
    // load hooks there).
    explicit EngineTest(const std::function<void()>& beforeBoot);
    ~EngineTest() override;
    // Destroys the engine before the fixture's members go, so component hooks
    // that run at teardown still find them. Overrides call this last.
    void TearDown() override;

    Platform::Engine& GetEngine() { return *engine_; }
    // Frames of 20 ms by default: one fixed step per frame.
    void Frames(int count, double seconds = 0.02) { engine_->RunFrames(count, seconds); }
    // Gives other threads a turn between frames, so a condition a worker
    // completes is not starved on a loaded machine; the frame count and the
    // clocks are the same as without.
    bool FramesUntil(const std::function<bool()>& condition, int maxFrames = 1000, double seconds = 0.02) {
        return engine_->RunFramesUntil(
            [&] {
                if (condition()) return true;
                std::this_thread::yield();
                return false;
            },
            maxFrames, seconds);
    }

    // Failures logged through Log::Exception fail the test at teardown
    // unless the test expects them.
    void ExpectLoggedExceptions() { allowLoggedExceptions_ = true; }

    LogCapture log;
    TempDir dataDir;

private:
    std::unique_ptr<Platform::Engine> engine_;
    bool allowLoggedExceptions_ = false;
};

}  // namespace CorvaTest
