/*
 * Drives the debug menu through the console it registers with, the way a user would: a test edits
 * a property and reads back what is shown, the tuning parameter behind it and the stored option
 * sets. The fixture installs the parameter catalog, but a test makes the menu itself with
 * MakeMenu, so it can first prepare saved preferences or swap the catalog. Console edits flow into
 * parameters and the selected set; parameter changes and set selections flow back as refreshes,
 * which the console counts. Selecting a set works once UseDebugConfig is on, so tests that change
 * sets switch it on first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "devtools/menu/DebugMenuConsole.h"
#include "options/DebugMenuOptions.h"
#include "options/DebugMenuProperties.h"
#include "options/DeveloperSettings.h"
#include "platform/debug/DebugConsole.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/util/Exceptions.h"
#include "simulation/tuning/ConfigReader.h"
#include "simulation/tuning/DebugCategory.h"
#include "simulation/tuning/ParameterSets.h"
#include "simulation/tuning/TuningMatchConstantsSource.h"
#include "support/EngineFixture.h"

using Corvalis::DevTools::DebugMenuConsole;
using Corvalis::DevTools::DebugMenuOptions;
using Corvalis::DevTools::DebugMenuProperties;
using Corvalis::DevTools::DebugMenuProperty;
using Corvalis::DevTools::DebugMenuPropertySource;
using Corvalis::DevTools::DeveloperSettings;
using Corvalis::DevTools::ITuningParameter;
using Corvalis::DevTools::ITuningParameterCatalog;
using Corvalis::DevTools::OptionValue;
using Orvex::Corvalis::Debug::BallParameters;
using Orvex::Corvalis::Debug::DebugCategory;
using Orvex::Corvalis::Debug::GeneralParameters;
using Platform::PlayerPrefs;
using Platform::Debug::ConsolePage;
using Platform::Debug::DebugConsole;
using Platform::Debug::PropertyType;
using Platform::Debug::PropertyValue;

namespace {

// The game's own tuning parameters in the debug menu, and a fresh console.
class DebugMenuConsoleTest : public CorvaTest::EngineTest {
protected:
    DebugMenuConsoleTest() { DebugCategory::InstallInDebugMenu(); }
    // The menu goes first, while the console and the parameters it is bound to still exist;
    // resetting the parameters then has no menu left to notify, and the engine goes last.
    void TearDown() override {
        menu.reset();
        Orvex::Corvalis::Debug::ResetTuning();
        EngineTest::TearDown();
    }

    DebugConsole& Console() { return DebugConsole::Current(); }
    // Calling this again destroys the earlier menu before making the new one. If the constructor
    // throws, `menu` stays empty, which the error tests below rely on.
    void MakeMenu() { menu.emplace(Console()); }

    // Every tuning parameter by name.
    static std::map<std::string, ITuningParameter*> Parameters() {
        // The map borrows the catalog's parameters, so its pointers must not be used once those
        // are gone. Were a name to occur twice, emplace would keep the first.
        std::map<std::string, ITuningParameter*> all;
        DebugMenuOptions::ParameterCatalog()->ForEachParameter(
            [&](ITuningParameter& parameter) { all.emplace(parameter.Name(), &parameter); });
        return all;
    }

    std::optional<DebugMenuConsole> menu;
};

// A value of the same kind that differs from `value`.
PropertyValue Another(const PropertyValue& value) {
    // Examples: true gives false, 3 gives 6, 1.5 gives 1.75 and "set" gives "setx". The kind must
    // stay the same because the console throws on a value of another kind.
    if (const auto* b = std::get_if<bool>(&value)) return !*b;
    if (const auto* i = std::get_if<std::int32_t>(&value)) return *i + 3;
    if (const auto* f = std::get_if<float>(&value)) return *f + 0.25f;
    return std::get<std::string>(value) + "x";
}

// The real catalog with one parameter left out or replaced.
class EditedCatalog final : public ITuningParameterCatalog {
public:
    // Both the real catalog and the added parameter are borrowed and must outlive this object; the
    // dropped name is owned.
    EditedCatalog(const ITuningParameterCatalog& real, std::string dropped, ITuningParameter* added)
        : real(real), dropped(std::move(dropped)), added(added) {}
    // A replacement is a drop and an add under one name: the real parameter is filtered out and
    // `added` is visited last. With a null `added` the name is simply absent.
    void ForEachParameter(const std::function<void(ITuningParameter&)>& visit) const override {
        real.ForEachParameter([&](ITuningParameter& parameter) {
            if (parameter.Name() != dropped) visit(parameter);
        });
        if (added != nullptr) visit(*added);
    }
    [[nodiscard]] std::string_view CurrentSlotParameterName() const override { return "CurrentSlot"; }

private:
    const ITuningParameterCatalog& real;
    std::string dropped;
    ITuningParameter* added;
};

// Shares its name with an int property of the menu but holds a float, which brings out the error
// for a mismatched kind. Writes are ignored, so its value stays 1.0.
class FloatNamedMaxScore final : public ITuningParameter {
public:
    [[nodiscard]] const std::string& Name() const override { return name; }
    [[nodiscard]] OptionValue GetDefaultValue() const override { return 1.0f; }
    [[nodiscard]] OptionValue GetValueFromDisk(const std::string&) const override { return 1.0f; }
    void SetValue(const OptionValue&) override {}
    [[nodiscard]] OptionValue GetValue() const override { return 1.0f; }

private:
    // Name() returns a reference, so the string has to live as long as the object.
    std::string name = "MaxScore";
};

}  // namespace

TEST_F(DebugMenuConsoleTest, TheOptionsPageShowsTheTableGroupedAndOrderedWithTheSetNumberRange) {
    MakeMenu();
    const std::vector<Platform::Debug::OptionsEntry> layout = Console().OptionsLayout();
    ASSERT_EQ(layout.size(), Corvalis::DevTools::DebugMenuPropertyCount);

    // Categories in the table's order of first appearance; "CurrentSet" joins
    // the first "General" and leads it, "SkipAllTutorials" leads the switches.
    std::vector<std::string> categories;
    // Collapses neighbouring entries into one name per run. A category split into two separate
    // runs would appear twice and fail the comparison, so this checks the grouping as well as the
    // order.
    for (const auto& entry : layout) {
        if (categories.empty() || categories.back() != entry.Category) categories.push_back(entry.Category);
    }
    EXPECT_EQ(categories, (std::vector<std::string>{"General", "Ball", "Bot", "Action", "JumpShotParameters",
                                                    "Ability", "StaminaParameters", "PromoParameters",
                                                    "Gameplay", "Developer Settings"}));
    EXPECT_EQ(layout[0].Name, "CurrentSet");
    EXPECT_EQ(layout[0].Type, PropertyType::Int);
    // Lower priorities sort earlier: at -10 this entry comes before MaxScore, whose priority is 0.
    EXPECT_EQ(layout[0].SortPriority, -10);
    ASSERT_TRUE(layout[0].Range.has_value());
    EXPECT_EQ(*layout[0].Range, (Platform::Debug::NumberRange{1, 8}));
    EXPECT_EQ(layout[1].Name, "MaxScore");
    // The switches are the last category, so everything from this iterator to the end of the
    // layout is a switch; the loop over `shown` below depends on that.
    const auto switches = std::find_if(layout.begin(), layout.end(),
                                       [](const auto& e) { return e.Category == "Developer Settings"; });
    ASSERT_NE(switches, layout.end());
    EXPECT_EQ(switches->Name, "SkipAllTutorials");
    EXPECT_EQ(switches->SortPriority, -2);
    EXPECT_EQ(std::next(switches)->Name, "UseDebugConfig");
    EXPECT_EQ(std::count_if(layout.begin(), layout.end(), [](const auto& e) { return e.Range.has_value(); }),
              1);
    // The two are CurrentSet with -10 and SkipAllTutorials with -2; the remaining entries keep the
    // table's order within their category.
    EXPECT_EQ(std::count_if(layout.begin(), layout.end(), [](const auto& e) { return e.SortPriority != 0; }),
              2);

    // The switches shown are all but the two the menu leaves out.
    std::vector<std::string> shown;
    for (auto it = switches; it != layout.end(); ++it) shown.push_back(it->Name);
    for (const auto& named : DeveloperSettings::All()) {
        const bool listed = std::find(shown.begin(), shown.end(), named.Name) != shown.end();
        const bool hidden =
            named.Name == "AppsFlyerFasterSessionTrack" || named.Name == "EnableAppsflyerLogs";
        // Unequal flags mean exactly one holds: a switch is either listed or one of the two hidden
        // names. A new switch that the menu does not show fails here.
        EXPECT_NE(listed, hidden) << named.Name;
    }
}

TEST_F(DebugMenuConsoleTest, EveryPropertyReadsAndWritesItsParameterOrSwitch) {
    MakeMenu();
    const auto parameters = Parameters();
    for (const DebugMenuProperty& property : DebugMenuProperties()) {
        const std::string name(property.Name);
        SCOPED_TRACE(name);
        switch (property.Source) {
            case DebugMenuPropertySource::TuningParameter: {
                // A property without a parameter makes at() throw, which fails the test instead of
                // passing over the property.
                ITuningParameter* parameter = parameters.at(name);
                EXPECT_EQ(Console().Shown(name), parameter->GetValue());
                const PropertyValue edited = Another(parameter->GetValue());
                Console().Edit(name, edited);
                EXPECT_EQ(parameter->GetValue(), edited);
                // Set 1 is the selected set from the start, so an edit is stored there as well as
                // in the live parameter.
                EXPECT_EQ(DebugMenuOptions::Current().Set(1).at(name), edited);
                // A change made elsewhere reaches the control through the event.
                const PropertyValue changed = Another(edited);
                // For a bool the second change leads back to the original value, for example
                // false, true, false. The check still works because each step is compared with a
                // value that differs from the one just before.
                parameter->SetValue(changed);
                EXPECT_EQ(Console().Shown(name), changed);
                break;
            }
            case DebugMenuPropertySource::DeveloperSwitch: {
                const auto& all = DeveloperSettings::All();
                const auto named =
                    std::find_if(all.begin(), all.end(), [&](const auto& n) { return n.Name == name; });
                ASSERT_NE(named, all.end());
                Console().Edit(name, true);
                EXPECT_TRUE(named->Setting->Value());
                EXPECT_EQ(Console().Shown(name), PropertyValue(true));
                // Counts the switches that are on across the whole list. The result can be 1
                // because each round turns its own switch off again before the next begins.
                const std::size_t on = static_cast<std::size_t>(
                    std::count_if(all.begin(), all.end(), [](const auto& n) { return n.Setting->Value(); }));
                EXPECT_EQ(on, 1u) << "only its own switch changed";
                Console().Edit(name, false);
                EXPECT_FALSE(named->Setting->Value());
                break;
            }
            // The set number is only read here; editing it has rules of its own, covered by the
            // tests that follow.
            case DebugMenuPropertySource::OptionSets:
                EXPECT_EQ(Console().Shown(name), PropertyValue(std::int32_t{1}));
                break;
        }
    }
}

TEST_F(DebugMenuConsoleTest, SelectingASetRefreshesEveryTuningPropertyOnceAndOnlyWithTheSwitchOn) {
    // Stored keys count the sets from 0, so Set_2_ belongs to set 3. These values appear on the
    // page below once set 3 is selected.
    PlayerPrefs::SetFloat("Set_2_BallGravity", -4.0f);
    PlayerPrefs::SetInt("Set_2_MaxScore", 11);
    MakeMenu();

    // Without UseDebugConfig the console's 3 selects nothing and refreshes nothing.
    Console().Edit("CurrentSet", std::int32_t{3});
    EXPECT_EQ(DebugMenuOptions::Current().CurrentSet(), 1);
    EXPECT_EQ(Console().Shown("CurrentSet"), PropertyValue(std::int32_t{1}));
    EXPECT_EQ(Console().RefreshCount("MaxScore"), 0u);

    // The same edit that was ignored above now takes effect, so the switch alone makes the
    // difference.
    Console().Edit("UseDebugConfig", true);
    Console().Edit("CurrentSet", std::int32_t{3});
    EXPECT_EQ(DebugMenuOptions::Current().CurrentSet(), 3);
    EXPECT_EQ(Console().Shown("CurrentSet"), PropertyValue(std::int32_t{3}));
    // The selected set carries its own number under the catalog's slot parameter name.
    EXPECT_EQ(DebugMenuOptions::Current().Set(3).at("CurrentSlot"), OptionValue(std::int32_t{3}));
    EXPECT_EQ(Console().Shown("BallGravity"), PropertyValue(-4.0f));
    EXPECT_EQ(Console().Shown("MaxScore"), PropertyValue(std::int32_t{11}));
    // Each tuning property once; the set number with them (its own edit
    // re-read it already); no switch.
    for (const DebugMenuProperty& property : DebugMenuProperties()) {
        const bool switched = property.Source == DebugMenuPropertySource::DeveloperSwitch;
        // The counts run from the making of the menu, so a 1 also shows that the ignored selection
        // added no refresh to a tuning property.
        EXPECT_EQ(Console().RefreshCount(property.Name), switched ? 0u : 1u) << property.Name;
    }
}

TEST_F(DebugMenuConsoleTest, TheSetNumberIsClampedToItsRange) {
    MakeMenu();
    Console().Edit("UseDebugConfig", true);
    struct Case {
        std::int32_t typed;
        std::int32_t selected;
    };
    // The cases build on each other: 12 is cut to 8, 0 then moves the selection from 8 down to 1,
    // and the final 5 is what the check after the loop expects to find untouched.
    for (const Case c : {Case{12, 8}, Case{0, 1}, Case{-5, 1}, Case{5, 5}}) {
        Console().Edit("CurrentSet", c.typed);
        EXPECT_EQ(DebugMenuOptions::Current().CurrentSet(), c.selected) << c.typed;
    }
    // A float for an int property is rejected by an exception and is not converted, so 2.0 does
    // not select set 2.
    EXPECT_THROW(Console().Edit("CurrentSet", 2.0f), Platform::ArgumentException);
    EXPECT_EQ(DebugMenuOptions::Current().CurrentSet(), 5);
}

TEST_F(DebugMenuConsoleTest, MakingTheOptionsLeavesOnlyTheOptionsAndConsolePages) {
    // All pages are enabled on a fresh console, which shows that making the menu is what reduces
    // them.
    EXPECT_EQ(Console().EnabledPages().size(), Platform::Debug::ConsolePageCount);
    MakeMenu();
    EXPECT_EQ(Console().EnabledPages(),
              (std::vector<ConsolePage>{ConsolePage::Console, ConsolePage::Options}));
}

TEST_F(DebugMenuConsoleTest, APropertyTheCatalogCannotResolveIsAClearErrorAndRegistersNothing) {
    // Keeps hold of the installed catalog while the global pointer is switched to edited ones; it
    // is needed to build them and to put it back.
    const ITuningParameterCatalog& real = *DebugMenuOptions::ParameterCatalog();
    // Declared before the cases because one of them points to it.
    FloatNamedMaxScore wrongKind;
    struct Case {
        std::string dropped;
        ITuningParameter* added;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"NetHeight", nullptr,
         "The debug menu property NetHeight has no tuning parameter of that name in the installed parameter "
         "catalog."},
        {"MaxScore", &wrongKind,
         "The debug menu property MaxScore is a int but its tuning parameter holds a float."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dropped);
        // Lives for one round only. The real catalog is put back at the end of the round, before
        // this object is destroyed, so the global pointer does not dangle.
        EditedCatalog edited(real, c.dropped, c.added);
        DebugMenuOptions::SetParameterCatalog(&edited);
        try {
            MakeMenu();
            // Reached only if the menu was made in spite of the broken catalog; without it a
            // missing exception would pass unnoticed.
            ADD_FAILURE() << "made";
        } catch (const Platform::InvalidOperationException& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        // The failure is all or nothing: no property that did resolve is left behind on the page.
        EXPECT_TRUE(Console().OptionsLayout().empty());
        DebugMenuOptions::SetParameterCatalog(&real);
    }
    DebugMenuOptions::SetParameterCatalog(nullptr);
    try {
        MakeMenu();
        ADD_FAILURE() << "made without a catalog";
    } catch (const Platform::InvalidOperationException& error) {
        EXPECT_EQ(std::string(error.what()), "The debug menu needs an installed parameter catalog.");
    }
    // Puts the real catalog back so that the null set above does not outlast this test.
    DebugMenuOptions::SetParameterCatalog(&real);
}

TEST_F(DebugMenuConsoleTest, AChangeInSetTwoStaysInSetTwoAndComesBackWhenItIsSelectedAgain) {
    MakeMenu();
    // Read while set 1 is selected, before any edit; the comparisons with the other sets and the
    // return to set 1 use it as the unchanged value.
    const PropertyValue original = Console().Shown("BallGravity");
    Console().Edit("UseDebugConfig", true);
    Console().Edit("CurrentSet", std::int32_t{2});
    Console().Edit("BallGravity", -2.5f);
    EXPECT_EQ(DebugMenuOptions::Current().Set(2).at("BallGravity"), OptionValue(-2.5f));
    // The seven other sets must still hold the original, so an edit reaches the selected set
    // alone.
    for (std::int32_t n : {1, 3, 4, 5, 6, 7, 8})
        EXPECT_EQ(DebugMenuOptions::Current().Set(n).at("BallGravity"), original) << n;

    Console().Edit("CurrentSet", std::int32_t{1});
    EXPECT_EQ(Console().Shown("BallGravity"), original);
    Console().Edit("CurrentSet", std::int32_t{2});
    EXPECT_EQ(Console().Shown("BallGravity"), PropertyValue(-2.5f));
    // Selecting a set also writes its values into the live parameters, not just onto the page.
    EXPECT_EQ(BallParameters::BallGravity().Value(), -2.5f);
}

TEST_F(DebugMenuConsoleTest, SavedSetsComeBackAfterARestartWithSwitchesStoredAsZeroOrOne) {
    MakeMenu();
    const OptionValue gravityDefault = BallParameters::BallGravity().GetDefaultValue();
    Console().Edit("UseDebugConfig", true);
    Console().Edit("CurrentSet", std::int32_t{2});
    Console().Edit("BallGravity", -2.5f);
    // Goes into set 2, which is still selected: edits land in whichever set was selected last, so
    // the order of these lines decides what is saved where.
    Console().Edit("IsDebugMode", true);
    Console().Edit("CurrentSet", std::int32_t{7});
    Console().Edit("MaxScore", std::int32_t{9});
    Console().Edit("CurrentSet", std::int32_t{8});
    Console().Edit("NetHeight", 2.25f);
    DebugMenuOptions::SaveAllSets();  // the application paused

    // Flushed, under the set's index: set 2 is Set_1_, set 7 Set_6_; a
    // switch as 1 or 0; set 8 is never written.
    std::ifstream file(dataDir.Path() / "PlayerPrefs.json");
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::string saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Looks in the file itself, because reading through PlayerPrefs would also succeed for values
    // that had not yet been written to disk.
    EXPECT_NE(saved.find("Set_1_BallGravity"), std::string::npos);
    EXPECT_NE(saved.find("Set_6_MaxScore"), std::string::npos);
    EXPECT_EQ(saved.find("Set_7_"), std::string::npos);
    // The fallback of -1 tells an absent key from a stored 0. Set_2_ is set 3, where the switch
    // was not edited, and it is still stored as 0.
    EXPECT_EQ(PlayerPrefs::GetInt("Set_1_IsDebugMode", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Set_2_IsDebugMode", -1), 0);

    // A restart: defaults, fresh options, every switch off.
    menu.reset();
    Orvex::Corvalis::Debug::ResetTuning();
    // Set after the save so that these override what it stored. Index 3 is set 4 and index 4 is
    // set 5; of the two, only the exact value 1 reads as on.
    PlayerPrefs::SetInt("Set_3_IsDebugMode", 2);  // reads as off
    PlayerPrefs::SetInt("Set_4_IsDebugMode", 1);
    MakeMenu();
    EXPECT_EQ(Console().Shown("UseDebugConfig"), PropertyValue(false));
    const DebugMenuOptions& options = DebugMenuOptions::Current();
    EXPECT_EQ(options.Set(2).at("BallGravity"), OptionValue(-2.5f));
    EXPECT_EQ(options.Set(2).at("IsDebugMode"), OptionValue(true));
    EXPECT_EQ(options.Set(7).at("MaxScore"), OptionValue(std::int32_t{9}));
    // The 2.25 given to set 8 before the restart is gone, since that set is not stored, and the
    // default is back.
    EXPECT_EQ(options.Set(8).at("NetHeight"), GeneralParameters::NetHeight().GetDefaultValue());
    EXPECT_EQ(options.Set(8).at("BallGravity"), gravityDefault);
    EXPECT_EQ(options.Set(4).at("IsDebugMode"), OptionValue(false));
    EXPECT_EQ(options.Set(5).at("IsDebugMode"), OptionValue(true));

    // The switch is off again after the restart and has to be turned on before a set can be
    // selected.
    Console().Edit("UseDebugConfig", true);
    Console().Edit("CurrentSet", std::int32_t{2});
    EXPECT_EQ(Console().Shown("BallGravity"), PropertyValue(-2.5f));
    EXPECT_EQ(Console().Shown("IsDebugMode"), PropertyValue(true));
}

TEST_F(DebugMenuConsoleTest, AConfigurationLoadSelectsSetOneWithTheConfigurationValues) {
    MakeMenu();
    Console().Edit("UseDebugConfig", true);
    Console().Edit("CurrentSet", std::int32_t{4});
    // Changes set 4 away from the default so that the checks after the load can tell it from set
    // 1.
    Console().Edit("BallGravity", -1.0f);
    // Selecting set 4 has already caused refreshes, so the load's own single refresh is measured
    // from this baseline.
    const std::size_t before = Console().RefreshCount("MaxScore");

    Orvex::Corvalis::Debug::ConfigReader::ParseDataFromConfig();
    EXPECT_EQ(DebugMenuOptions::Current().CurrentSet(), 1);
    EXPECT_EQ(Console().Shown("CurrentSet"), PropertyValue(std::int32_t{1}));
    // The configuration values expected in this test are the parameters' defaults. The edit made
    // in set 4 must not leak into set 1, yet must remain stored in set 4.
    EXPECT_EQ(Console().Shown("BallGravity"), BallParameters::BallGravity().GetDefaultValue());
    EXPECT_EQ(DebugMenuOptions::Current().Set(4).at("BallGravity"), OptionValue(-1.0f));
    EXPECT_EQ(Console().RefreshCount("MaxScore"), before + 1);
}

TEST_F(DebugMenuConsoleTest, TheMenuLeavesTheConsoleWhenItGoes) {
    MakeMenu();
    // Confirms that the property was there, so its absence at the end is the work of the menu's
    // removal.
    ASSERT_TRUE(Console().HasProperty("BallGravity"));
    menu.reset();
    EXPECT_TRUE(Console().OptionsLayout().empty());
    // No control is left to refresh.
    BallParameters::BallGravity().SetValue(-1.0f);
    EXPECT_FALSE(Console().HasProperty("BallGravity"));
}

TEST_F(DebugMenuConsoleTest, TheHolderMakesTheMenuOnItsNodeAndRemovesItWithTheNode) {
    Platform::GameObject* node = Platform::GameObject::Create("DebugMenu");
    node->AddComponent<Corvalis::DevTools::DebugMenuConsoleHolder>();
    EXPECT_TRUE(Console().HasProperty("CurrentSet"));
    Platform::Object::Destroy(node);
    // Runs a frame after Destroy so that the node's removal, and with it the menu's, has taken
    // place before the check.
    Frames(1);
    EXPECT_FALSE(Console().HasProperty("CurrentSet"));
}
