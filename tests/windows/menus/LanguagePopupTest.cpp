/*
 * Drives the language popup with real window clicks and checks three results together: the codes
 * the localization service was asked for, the code left in the save data, and whether the popup is
 * still open. OpenPopup sets the device language and the saved code before it opens the window,
 * because the rows and the selection depend on both. Tests then pick a row through its toggle, or
 * leave the list alone, and click confirm or exit. A scripted localization service answers at
 * once, so no language files are involved in a change.
 */
#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "core/localization/LocalizationService.h"
#include "platform/engine/Application.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "services/SaveData.h"
#include "windows/menus/LanguageNode.h"
#include "windows/menus/LanguagePopup.h"

namespace MenusTests {
namespace {

using Corvalis::Services::SaveData;
using Corvalis::UI::LanguageNode;
using Corvalis::UI::LanguagePopup;
using Corvalis::UI::Window;

// Language changes answered from a script, remembering the codes asked for.
class ScriptedLocalization final : public Orvex::Localization::ILocalizationService {
public:
    // The service holds a borrowed pointer to this object, so the destructor has to empty the slot
    // before the object goes away.
    ScriptedLocalization() { Orvex::Localization::LocalizationService::SetBorrowedImplementation(this); }
    ~ScriptedLocalization() override { Orvex::Localization::LocalizationService::SetImplementation(nullptr); }
    std::string CurrentLanguage() const override { return "en"; }
    bool IsLanguageLocalized(const std::string&) const override { return true; }
    std::string GetLocalizedText(const std::string& key) const override {
        // The device row's text is a format: on an English device it comes out as "Device
        // (English)". Other keys come back unchanged.
        return key == LanguagePopup::SystemLanguageKey ? "Device ({0})" : key;
    }
    Platform::Task<Orvex::Localization::LanguageChangeResult> ChangeLanguageAsync(std::string code) override {
        // Recorded before the outcome is chosen, so a request that fails still shows up in asked.
        asked.push_back(code);
        // fault takes precedence over succeed: the task then carries an exception, while succeed
        // == false gives a task that completes normally with an unsuccessful result.
        if (fault)
            return Platform::Task<Orvex::Localization::LanguageChangeResult>::FromException(
                std::make_exception_ptr(std::runtime_error("no such language file")));
        Orvex::Localization::LanguageChangeResult result;
        result.success = succeed;
        return Platform::Task<Orvex::Localization::LanguageChangeResult>::FromResult(result);
    }
    bool succeed = true;
    bool fault = false;
    std::vector<std::string> asked;
};

class LanguageList : public MenusTest {
protected:
    void TearDown() override {
        // The save data and the system language outlive the fixture, so both are put back here;
        // otherwise the next test would start with this one's language.
        SaveData::Instance().ClearCachedInfo();
        Platform::Application::SetSystemLanguage("en-US");
        MenusTest::TearDown();
    }
    LanguagePopup* OpenPopup(const std::string& device, const std::string& saved) {
        Platform::Application::SetSystemLanguage(device);
        SaveData::LanguageData().SetLanguage(saved);
        // EXPECT instead of ASSERT, since ASSERT cannot be used in a function that returns a
        // value. Callers check the returned pointer for null.
        EXPECT_TRUE(ui.Open(*Window::LanguagePopup()));
        return Shown<LanguagePopup>();
    }
    // Children without a LanguageNode are skipped, so an index counts rows in list order. With the
    // device row present, index 0 is that row and index 1 is English.
    static std::vector<LanguageNode*> Rows(LanguagePopup& popup) {
        std::vector<LanguageNode*> rows;
        for (Platform::GameObject* child : popup.listContent->Children())
            if (auto* row = child->GetComponent<LanguageNode>()) rows.push_back(row);
        return rows;
    }
    // Gives the first selected row in list order, or nullptr when no row is selected.
    static LanguageNode* Selected(LanguagePopup& popup) {
        for (LanguageNode* row : Rows(popup))
            if (row->IsSelected()) return row;
        return nullptr;
    }
    ScriptedLocalization localization;
};

TEST_F(LanguageList, ANewPlayerSeesEnglishSelectedNotTheDeviceRow) {
    LanguagePopup* popup = OpenPopup("en-US", "en");
    ASSERT_NE(popup, nullptr);
    const std::vector<LanguageNode*> rows = Rows(*popup);
    ASSERT_EQ(rows.size(), 8u) << "the device row and the seven languages";
    EXPECT_EQ(rows[0]->LanguageCode, "");
    EXPECT_EQ(rows[0]->languageName->GetText(), "Device (English)");
    // On an English device rows 0 and 1 name the same language, so it is the code that tells them
    // apart: a saved "en" has to match row 1, not the empty code of row 0.
    EXPECT_EQ(rows[1]->LanguageCode, "en");
    EXPECT_EQ(rows[3]->languageName->GetText(), "Deutsch");
    ASSERT_EQ(Selected(*popup), rows[1]);
    EXPECT_TRUE(rows[1]->checkMark->ActiveSelf());
    EXPECT_FALSE(rows[0]->IsSelected());
}

TEST_F(LanguageList, TheDeviceRowOnAGermanDeviceSavesTheEmptyCodeAndAppliesGerman) {
    // The saved "fr" is neither the device language nor the empty code, so the values checked
    // below cannot be left over from the start.
    LanguagePopup* popup = OpenPopup("de-DE", "fr");
    ASSERT_NE(popup, nullptr);
    Rows(*popup)[0]->Toggle()->SetIsOn(true);
    ASSERT_TRUE(ui.Click(popup->confirmButton.Get()));
    EXPECT_EQ(localization.asked, std::vector<std::string>{"de"});
    EXPECT_EQ(SaveData::LanguageData().SelectedLanguage(), "");
    EXPECT_FALSE(Window::LanguagePopup()->IsOpen());
}

TEST_F(LanguageList, AFailedChangeRestoresTheCodeAndCloses) {
    // Both kinds of failure share one localization object, so asked is cleared for each pass; the
    // popup must also have closed before the next pass opens it again.
    for (const bool fault : {false, true}) {
        SCOPED_TRACE(fault ? "the change faults" : "the change reports no success");
        localization.succeed = false;
        localization.fault = fault;
        localization.asked.clear();
        LanguagePopup* popup = OpenPopup("en-US", "fr");
        ASSERT_NE(popup, nullptr);
        Rows(*popup)[5]->Toggle()->SetIsOn(true);  // Italiano
        ASSERT_TRUE(ui.Click(popup->confirmButton.Get()));
        EXPECT_EQ(localization.asked, std::vector<std::string>{"it"});
        EXPECT_EQ(SaveData::LanguageData().SelectedLanguage(), "fr");
        EXPECT_FALSE(Window::LanguagePopup()->IsOpen());
    }
}

TEST_F(LanguageList, NoRowChosenKeepsThePopupOpen) {
    // Neither value matches: "xx-YY" drops the device row, leaving 7 of the 8 rows, and "unknown"
    // fits no language code, so nothing starts out selected.
    LanguagePopup* popup = OpenPopup("xx-YY", "unknown");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Rows(*popup).size(), 7u) << "no device row for an unsupported device language";
    EXPECT_EQ(Selected(*popup), nullptr);
    ASSERT_TRUE(ui.Click(popup->confirmButton.Get()));
    EXPECT_TRUE(localization.asked.empty());
    EXPECT_TRUE(Window::LanguagePopup()->IsOpen());
    ASSERT_TRUE(ui.Click(popup->exitButton.Get()));
    EXPECT_FALSE(Window::LanguagePopup()->IsOpen());
}

}  // namespace
}  // namespace MenusTests
