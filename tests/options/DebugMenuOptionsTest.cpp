#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options/DebugMenuOptions.h"
#include "options/DeveloperSettings.h"
#include "options/OptionPrefs.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/util/Exceptions.h"
#include "support/EngineFixture.h"

using Corvalis::DevTools::DebugMenuOptions;
using Corvalis::DevTools::DeveloperSettings;
using Corvalis::DevTools::ITuningParameter;
using Corvalis::DevTools::ITuningParameterCatalog;
using Corvalis::DevTools::OptionPrefs;
using Corvalis::DevTools::OptionSet;
using Corvalis::DevTools::OptionValue;
using Platform::PlayerPrefs;

namespace {

// A tuning parameter as the simulation's parameters behave towards the menu.
class FakeParameter final : public ITuningParameter {
public:
    FakeParameter(std::string name, OptionValue defaultValue)
        : name(std::move(name)), defaultValue(defaultValue), value(std::move(defaultValue)) {}

    [[nodiscard]] const std::string& Name() const override { return name; }
    [[nodiscard]] OptionValue GetDefaultValue() const override { return defaultValue; }
    [[nodiscard]] OptionValue GetValue() const override { return value; }
    [[nodiscard]] OptionValue GetValueFromDisk(const std::string& key) const override {
        return OptionPrefs::Read(key + name, defaultValue);
    }
    void SetValue(const OptionValue& newValue) override {
        if (newValue.index() != defaultValue.index()) throw Platform::ArgumentException("wrong kind");
        value = newValue;
        ++setCount;
        DebugMenuOptions::Current().OnPropertyChange(name, newValue);
    }

    std::string name;
    OptionValue defaultValue;
    OptionValue value;
    int setCount = 0;
};

class FakeCatalog final : public ITuningParameterCatalog {
public:
    void ForEachParameter(const std::function<void(ITuningParameter&)>& visit) const override {
        for (FakeParameter* parameter : parameters) visit(*parameter);
    }
    [[nodiscard]] std::string_view CurrentSlotParameterName() const override { return "CurrentSlot"; }

    std::vector<FakeParameter*> parameters;
};

class DebugMenuOptionsTest : public CorvaTest::EngineTest {
protected:
    DebugMenuOptionsTest() {
        catalog.parameters = {&slot, &gravity, &flag, &mode};
        DebugMenuOptions::SetParameterCatalog(&catalog);
    }
    ~DebugMenuOptionsTest() override {
        DebugMenuOptions::SetParameterCatalog(nullptr);
        DebugMenuOptions::Reset();
        DeveloperSettings::Reset();
    }

    FakeParameter slot{"CurrentSlot", OptionValue(std::int32_t{1})};
    FakeParameter gravity{"BallGravity", OptionValue(-9.5f)};
    FakeParameter flag{"IsDebugMode", OptionValue(false)};
    FakeParameter mode{"GameMode", OptionValue(std::string("set"))};
    FakeCatalog catalog;
};

}  // namespace

TEST_F(DebugMenuOptionsTest, CreationReadsSetsTwoToSevenFromTheirPrefixesAndSetEightFromDefaults) {
    PlayerPrefs::SetFloat("Set_1_BallGravity", -3.5f);
    PlayerPrefs::SetInt("Set_1_IsDebugMode", 1);
    PlayerPrefs::SetInt("Set_2_IsDebugMode", 2);
    PlayerPrefs::SetString("Set_6_GameMode", "timer");
    PlayerPrefs::SetFloat("Set_7_BallGravity", -1.0f);

    const DebugMenuOptions& options = DebugMenuOptions::Current();

    EXPECT_EQ(options.CurrentSet(), 1);
    EXPECT_EQ(options.Set(1).at("BallGravity"), OptionValue(-9.5f)) << "set 1 reads the unused prefix Set_0_";
    EXPECT_EQ(options.Set(2).at("BallGravity"), OptionValue(-3.5f));
    EXPECT_EQ(options.Set(2).at("IsDebugMode"), OptionValue(true));
    EXPECT_EQ(options.Set(3).at("IsDebugMode"), OptionValue(false)) << "a stored 2 is not true";
    EXPECT_EQ(options.Set(7).at("GameMode"), OptionValue(std::string("timer")));
    EXPECT_EQ(options.Set(8).at("BallGravity"), OptionValue(-9.5f)) << "set 8 starts from the defaults";
}

TEST_F(DebugMenuOptionsTest, SetsTwoAndUpNeedTheUseDebugConfigSwitch) {
    PlayerPrefs::SetFloat("Set_2_BallGravity", -4.0f);
    DebugMenuOptions& options = DebugMenuOptions::Current();
    int propertyChanges = 0;
    auto subscription = options.PropertyChanged.Subscribe(
        [&](const DebugMenuOptions&, const std::string&) { ++propertyChanges; });

    options.SetCurrentSet(3);
    EXPECT_EQ(options.CurrentSet(), 1);
    EXPECT_EQ(gravity.setCount, 0);
    EXPECT_EQ(propertyChanges, 0);

    DeveloperSettings::UseDebugConfig.SetValue(true);
    options.SetCurrentSet(3);

    EXPECT_EQ(options.CurrentSet(), 3);
    EXPECT_EQ(gravity.value, OptionValue(-4.0f));
    EXPECT_EQ(slot.value, OptionValue(std::int32_t{3})) << "the current-slot entry of set 3 becomes 3";
    EXPECT_EQ(options.Set(3).at("CurrentSlot"), OptionValue(std::int32_t{3}));
    EXPECT_EQ(propertyChanges, 4) << "one change per parameter";
}

TEST_F(DebugMenuOptionsTest, OutOfRangeSetNumbersSelectNothing) {
    DeveloperSettings::UseDebugConfig.SetValue(true);
    DebugMenuOptions& options = DebugMenuOptions::Current();
    for (const std::int32_t number : {0, 9, -1}) {
        options.SetCurrentSet(number);
        EXPECT_EQ(options.CurrentSet(), 1) << number;
    }
    EXPECT_EQ(gravity.setCount, 0);
}

TEST_F(DebugMenuOptionsTest, AChangeGoesIntoTheSelectedSetOnly) {
    DeveloperSettings::UseDebugConfig.SetValue(true);
    DebugMenuOptions& options = DebugMenuOptions::Current();
    options.SetCurrentSet(2);

    gravity.SetValue(OptionValue(-20.0f));
    EXPECT_EQ(options.Set(2).at("BallGravity"), OptionValue(-20.0f));
    EXPECT_EQ(options.Set(1).at("BallGravity"), OptionValue(-9.5f));

    options.SetCurrentSet(1);
    EXPECT_EQ(gravity.value, OptionValue(-9.5f));
    options.SetCurrentSet(2);
    EXPECT_EQ(gravity.value, OptionValue(-20.0f));
}

TEST_F(DebugMenuOptionsTest, SavedSetsComeBackAfterARestart) {
    DeveloperSettings::UseDebugConfig.SetValue(true);
    DebugMenuOptions& options = DebugMenuOptions::Current();
    options.SetCurrentSet(4);
    gravity.SetValue(OptionValue(-12.5f));
    flag.SetValue(OptionValue(false));
    options.SetCurrentSet(8);
    gravity.SetValue(OptionValue(-1.0f));

    DebugMenuOptions::SaveAllSets();
    EXPECT_EQ(PlayerPrefs::GetInt("Set_3_IsDebugMode", 7), 0) << "a switch is stored as 0 or 1";
    EXPECT_FALSE(PlayerPrefs::HasKey("Set_7_BallGravity")) << "set 8 is not saved";

    DebugMenuOptions::Reset();
    const DebugMenuOptions& restarted = DebugMenuOptions::Current();
    EXPECT_EQ(restarted.CurrentSet(), 1);
    EXPECT_EQ(restarted.Set(4).at("BallGravity"), OptionValue(-12.5f));
    EXPECT_EQ(restarted.Set(4).at("IsDebugMode"), OptionValue(false));
    EXPECT_EQ(restarted.Set(8).at("BallGravity"), OptionValue(-9.5f));
}

TEST_F(DebugMenuOptionsTest, SharedConfigReplacesSetOneAndRefusesMoreThanEightSets) {
    DebugMenuOptions& options = DebugMenuOptions::Current();
    OptionSet shared = options.CreateEmptySet();
    shared["BallGravity"] = OptionValue(-7.0f);

    options.SetSharedConfig({shared});
    options.SetCurrentSet(1);

    EXPECT_EQ(gravity.value, OptionValue(-7.0f));
    EXPECT_EQ(options.Set(2).at("BallGravity"), OptionValue(-9.5f));
    EXPECT_THROW(options.SetSharedConfig(std::vector<OptionSet>(9, shared)), Platform::ArgumentException);
    EXPECT_EQ(options.Set(2).at("BallGravity"), OptionValue(-9.5f));
}

TEST_F(DebugMenuOptionsTest, DuplicateAndMissingNamesFail) {
    DebugMenuOptions& options = DebugMenuOptions::Current();
    OptionSet incomplete = options.CreateEmptySet();
    incomplete.erase("IsDebugMode");
    options.SetSharedConfig({incomplete});
    try {
        options.SetCurrentSet(1);
        FAIL() << "a set without the parameter was selected";
    } catch (const Platform::ArgumentException& error) {
        EXPECT_STREQ(error.what(), "The given key 'IsDebugMode' was not present in the dictionary.");
    }

    FakeParameter twin{"BallGravity", OptionValue(0.0f)};
    catalog.parameters.push_back(&twin);
    try {
        (void)options.LoadSetFromDisk(1);
        FAIL() << "a name met twice was accepted";
    } catch (const Platform::ArgumentException& error) {
        EXPECT_STREQ(error.what(), "An item with the same key has already been added. Key: BallGravity");
    }
}
