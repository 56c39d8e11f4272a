#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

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
    EngineTest();
    ~EngineTest() override;

    Platform::Engine& GetEngine() { return *engine_; }
    // Frames of 20 ms by default: one fixed step per frame.
    void Frames(int count, double seconds = 0.02) { engine_->RunFrames(count, seconds); }
    bool FramesUntil(const std::function<bool()>& condition, int maxFrames = 1000, double seconds = 0.02) {
        return engine_->RunFramesUntil(condition, maxFrames, seconds);
    }

    LogCapture log;
    TempDir dataDir;

private:
    std::unique_ptr<Platform::Engine> engine_;
};

}  // namespace CorvaTest
