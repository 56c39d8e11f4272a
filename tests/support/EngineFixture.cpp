#include "support/EngineFixture.h"

#include <unistd.h>

#include <atomic>
#include <random>
#include <string>

namespace CorvaTest {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device device;
    path_ =
        std::filesystem::temp_directory_path() / ("corva-test-" + std::to_string(::getpid()) + "-" +
                                                  std::to_string(++counter) + "-" + std::to_string(device()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

EngineTest::EngineTest(const std::function<void()>& beforeBoot)
    : engine_(std::make_unique<Platform::Engine>()) {
    engine_->App().persistentDataPath = dataDir.Path().string();
    if (beforeBoot) beforeBoot();
    engine_->Boot();
}

EngineTest::~EngineTest() { engine_.reset(); }

void EngineTest::TearDown() {
    engine_.reset();
    if (!allowLoggedExceptions_) {
        EXPECT_EQ(log.Texts(Platform::LogLevel::Exception), std::vector<std::string>{})
            << "unexpected failures were logged";
    }
}

}  // namespace CorvaTest
