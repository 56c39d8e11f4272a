/*
 * Checks the support form address that CompanyInfoManager builds and the native call behind each
 * page. The address tests use static functions and need no device. The fixture installs a scripted
 * device before it creates the manager, and its tests then read back the recorded calls. Webpage
 * keeps one native web view from its first use until the engine quits, so the number and order of
 * calls matter as much as their arguments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/services/CompanyInfoManager.h"
#include "accounts/services/Webpage.h"
#include "platform/engine/GameObject.h"
#include "platform/native/ScriptedNativeDevice.h"
#include "platform/native/ZrCompanyInfo.h"
#include "support/EngineFixture.h"

namespace {

using Platform::Native::NativeCall;
using Platform::Native::ZrPrime;
using Platform::Native::ZrServices;
using Vox_ZrServices::Webpage;
using Vox_ZrServices::CompanyInfo::CompanyInfoManager;
namespace Zr = Platform::Native::ZrCompanyInfo;
using Strings = std::vector<std::string>;

TEST(CompanyInfoSupportUrl, FillsTheRequestFormForTheGameAndPlayer) {
    const std::string form = CompanyInfoManager::CustomerSupportUrl();
    ASSERT_EQ(form.rfind("https://", 0), 0u);
    // 39 is the length of the expected ending, so the two have to change together.
    ASSERT_EQ(form.substr(form.size() - 39), "/hc/en-us/requests/new?mobile_site=true");
    struct Case {
        const char* name;
        bool firstTier;
        const char* gameId;
        const char* userId;
        const char* query;
    };
    // For a first-tier game the game id itself becomes ticket_form_id. For other games that field
    // is the fixed 40168 and the game id follows in a field of its own. An empty user id keeps its
    // field, with nothing after the equals sign.
    const Case cases[] = {
        {"other game", false, "game_brelmont_tornel_3d", "5f2a9c01",
         "&tf_22867176=5f2a9c01&ticket_form_id=40168&tf_23722788=game_brelmont_tornel_3d"},
        {"first-tier game", true, "360001234567", "5f2a9c01",
         "&tf_22867176=5f2a9c01&ticket_form_id=360001234567"},
        {"empty user id", false, "game_brelmont_tornel_3d", "",
         "&tf_22867176=&ticket_form_id=40168&tf_23722788=game_brelmont_tornel_3d"},
        // A value cannot add or cut fields of the form.
        {"reserved characters", false, "a b/c", "u&ticket_form_id=1#x",
         "&tf_22867176=u%26ticket_form_id%3D1%23x&ticket_form_id=40168&tf_23722788=a%20b%2Fc"},
        {"unreserved and non-ASCII", true, "id-1.2_3~", "j\xC3\xBCrgen",
         "&tf_22867176=j%C3%BCrgen&ticket_form_id=id-1.2_3~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Encoding works byte by byte: the two UTF-8 bytes C3 BC become %C3%BC, while letters,
        // digits and - . _ ~ pass unchanged. An & inside the user id turns into %26 and so cannot
        // start a new field.
        EXPECT_EQ(CompanyInfoManager::CustomerSupportPageUrl(c.firstTier, c.gameId, c.userId),
                  form + c.query);
    }
}

// The company pages and web view on a scripted device; the web view's show
// call also records the components array as it arrived.
class CompanyInfoManagerTest : public CorvaTest::EngineTest {
protected:
    CompanyInfoManagerTest() {
        Platform::Native::DefineZrCompanyInfoWithoutServices(device);
        // The handle is just the address of webView, which lets a test recognise it later.
        device.Define<Zr::WebpageCreateInstance>(
            ZrPrime, std::function<Zr::CreateInstanceFn>([this] { return Zr::WebpageHandle{&webView}; }));
        device.Define<Zr::WebpageShow>(
            ZrPrime, std::function<Zr::ShowFn>([this](Zr::WebpageHandle, const char*, std::int32_t,
                                                      const char* const* components, std::int32_t count) {
                Strings received;
                // Walks to the closing null pointer and leaves count unused here, so the array's
                // end and the reported count are checked independently. The texts are copied, so
                // the records do not depend on the array after the call.
                for (const char* const* at = components; *at != nullptr; ++at) received.emplace_back(*at);
                arrays.push_back(received);
                counts.push_back(count);
            }));
        // Has to come before any page is opened, so that the calls reach this device.
        Platform::Native::NativeLibraries::SetDevice(&device);
        manager = Platform::GameObject::Create("CompanyInfo")->AddComponent<CompanyInfoManager>();
    }

    // The names of all recorded calls in order, so that one comparison also catches a call too
    // many.
    [[nodiscard]] std::vector<std::string> EntryPoints() const {
        Strings names;
        for (const NativeCall& call : device.Calls()) names.push_back(call.entryPoint);
        return names;
    }

    Platform::Native::ScriptedNativeDevice device;
    // Only its address matters; the value is not used.
    int webView = 0;
    // One entry per show call, at the same index as in counts.
    std::vector<Strings> arrays;
    std::vector<std::int32_t> counts;
    // Belongs to its game object, not to the fixture, and must not be used once that object is
    // destroyed.
    CompanyInfoManager* manager = nullptr;
};

TEST_F(CompanyInfoManagerTest, SupportFormOpensInOneWebViewWithoutCacheOrComponents) {
    ASSERT_EQ(CompanyInfoManager::Instance(), manager);
    manager->DisplayCustomerSupportPage(false, "game_brelmont_tornel_3d", "5f2a9c01");
    manager->DisplayCustomerSupportPage(true, "42", "5f2a9c01");

    // Two pages but one createInstance: the second page reuses the web view of the first.
    EXPECT_EQ(EntryPoints(), (Strings{"zr_webpage_createInstance", "zr_webpage_show", "zr_webpage_show"}));
    const std::vector<NativeCall> shows = device.CallsOf("zr_webpage_show");
    // Arguments are recorded as text and pointers only as a placeholder, which is why the
    // components are checked through arrays and counts.
    EXPECT_EQ(
        shows[0].arguments,
        (Strings{"<pointer>",
                 CompanyInfoManager::CustomerSupportPageUrl(false, "game_brelmont_tornel_3d", "5f2a9c01"),
                 "0", "<pointer>", "0"}));
    EXPECT_EQ(arrays, (std::vector<Strings>{{}, {}}));  // only the closing null pointer
    EXPECT_EQ(counts, (std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(Webpage::NativeWebpage(), &webView);
}

TEST_F(CompanyInfoManagerTest, WebViewHandsComponentsOverAndIsDeletedAtQuit) {
    Webpage::OpenWebPage("https://example.org/odds", true, Strings{"a", "b"});
    // Index 2 is the flag passed as true above; the support form sends 0 there.
    EXPECT_EQ(device.CallsOf("zr_webpage_show").at(0).arguments.at(2), "1");
    EXPECT_EQ(arrays, (std::vector<Strings>{{"a", "b"}}));
    EXPECT_EQ(counts, std::vector<std::int32_t>{2});

    GetEngine().Quit();
    EXPECT_EQ(device.CallCount("zr_webpage_deleteInstance"), 1u);
    // The handle is cleared along with the deletion, so no pointer to a deleted web view remains.
    EXPECT_EQ(Webpage::NativeWebpage(), nullptr);
}

TEST_F(CompanyInfoManagerTest, QuitWithoutAPageDeletesNothing) {
    GetEngine().Quit();
    // No web view was created, so there is no handle to delete.
    EXPECT_EQ(device.CallCount("zr_webpage_deleteInstance"), 0u);
}

TEST_F(CompanyInfoManagerTest, EveryPageGoesToItsOwnEntryPoint) {
    // Without arguments the support page has a native entry point of its own; the overload with
    // ids goes through the web view instead.
    manager->DisplayCustomerSupportPage();
    manager->DisplayMoreGamesPage();
    manager->DisplayCorporateInfo();
    manager->DisplayPrivacyPolicy();
    manager->DisplayTermsAndConditions();
    manager->DisplayAccountDeletionInfo();
    manager->DisplayToprailCustomerSupportPage("tr_7");
    manager->DisplayToprailPrivacyPolicy();
    manager->DisplayToprailTermsAndConditions();
    manager->DisplayMarnetCustomerSupportPage("mn_9");
    manager->DisplayMarnetPrivacyPolicy();
    manager->DisplayMarnetTermsAndConditions();
    // Comparing the whole list shows that each method makes exactly one call and that none of them
    // opens the web view.
    EXPECT_EQ(
        EntryPoints(),
        (Strings{"zr_displayCustomerSupportPage", "zr_displayMoreGamesPage", "zr_displayCorporateInfo",
                 "zr_displayPrivacyPolicy", "zr_displayTermsAndConditions", "zr_displayAccountDeletionInfo",
                 "zr_displayToprailCustomerSupportPage", "zr_displayToprailPrivacyPolicy",
                 "zr_displayToprailTermsAndConditions", "zr_displayMarnetCustomerSupportPage",
                 "zr_displayMarnetPrivacyPolicy", "zr_displayMarnetTermsAndConditions"}));
    EXPECT_EQ(device.CallsOf("zr_displayToprailCustomerSupportPage").at(0).arguments, Strings{"tr_7"});
    EXPECT_EQ(device.CallsOf("zr_displayMarnetCustomerSupportPage").at(0).arguments, Strings{"mn_9"});

    // Takes effect at once, without a frame, and the static instance must be cleared with it. From
    // here on manager no longer points to a live component.
    Platform::Object::DestroyImmediate(manager->GetGameObject());
    EXPECT_EQ(CompanyInfoManager::Instance(), nullptr);
}

}  // namespace
