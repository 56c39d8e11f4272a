/*
 * Checks what DeviceInfo reports about the platform, the machine and the clock, both from real
 * sources and from values set by a test. The device facts and the wall clock are shared settings,
 * so the tests put them back after use.
 */
#include <gtest/gtest.h>

#include "core/util/DeviceInfo.h"
#include "platform/engine/Application.h"
#include "platform/util/WallClock.h"
#include "support/EngineFixture.h"

namespace {

using Orvex::Core::DeviceFacts;
using Orvex::Core::DeviceInfo;

class DeviceInfoTest : public CorvaTest::EngineTest {};

TEST_F(DeviceInfoTest, RuntimePlatformCodesAreTheEnginesOwn) {
    // Literal numbers, so that renumbering an enumerator fails here.
    const std::pair<Platform::RuntimePlatform, std::int32_t> codes[] = {
        {Platform::RuntimePlatform::LinuxPlayer, 13}, {Platform::RuntimePlatform::Android, 11},
        {Platform::RuntimePlatform::IPhonePlayer, 8}, {Platform::RuntimePlatform::WindowsEditor, 7},
        {Platform::RuntimePlatform::LinuxEditor, 16},
    };
    for (const auto& [platform, code] : codes) {
        Platform::Application::SetPlatform(platform);
        EXPECT_EQ(DeviceInfo::GetRuntimePlatformCode(), code);
    }
}

TEST_F(DeviceInfoTest, FactsComeFromTheMachineUnlessSet) {
    // Read before the override, to compare with after the reset.
    const DeviceFacts machine = DeviceInfo::GetDeviceFacts();
    EXPECT_GE(machine.processorCount, 1);
    EXPECT_GT(machine.systemMemoryMegabytes, 0);
    EXPECT_FALSE(machine.operatingSystem.empty());
    EXPECT_TRUE(machine.vendorIdentifier.empty());

    // Filled by position: reordering the fields of DeviceFacts would change what these values
    // mean.
    DeviceFacts phone{"Pixel 7", "ARM64", 8, 7680, "Android OS 14", 420, ""};
    DeviceInfo::SetDeviceFacts(phone);
    EXPECT_EQ(DeviceInfo::GetDeviceFacts().deviceModel, "Pixel 7");
    EXPECT_EQ(DeviceInfo::GetDeviceFacts().screenDpi, 420);
    // An empty optional removes the override.
    DeviceInfo::SetDeviceFacts(std::nullopt);
    EXPECT_EQ(DeviceInfo::GetDeviceFacts().deviceModel, machine.deviceModel);
    EXPECT_EQ(DeviceInfo::GetEngineVersion().substr(0, 4), "2022");
}

TEST_F(DeviceInfoTest, TheUtcOffsetIsTheWallClocksAndNoAdvertisingIdExists) {
    Platform::ManualWallClock clock;
    Platform::WallClock::SetCurrent(&clock);
    // Offsets with half hours show that nothing is rounded to hours: 5 * 60 + 30 gives 330.
    clock.SetLocalUtcOffset(std::chrono::minutes(-210));
    EXPECT_EQ(DeviceInfo::GetUtcOffsetMinutes(), -210);
    clock.SetLocalUtcOffset(std::chrono::hours(5) + std::chrono::minutes(30));
    EXPECT_EQ(DeviceInfo::GetUtcOffsetMinutes(), 330);
    // The clock is a local, so it must be uninstalled before it goes out of scope.
    Platform::WallClock::SetCurrent(nullptr);

    bool called = false;
    // A false result means that the callback is not run.
    EXPECT_FALSE(DeviceInfo::RequestAdvertisingIdentifierAsync([&](auto&&...) { called = true; }));
    EXPECT_FALSE(called);
}

}  // namespace
