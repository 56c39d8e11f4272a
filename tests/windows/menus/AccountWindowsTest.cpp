/*
 * Drives the login window and the account conflict, authentication and deletion popups against
 * fakes, and checks what reaches the services, the window commands and the subscribers. The
 * fixtures build a window's object tree in code, hand it the fakes through Construct where it
 * takes them, enter it with OnUIEnter or SetupAsync, and then click. A social answer is given by
 * the test through social.Answer, so the state between the click and the answer can be checked
 * too. The fakes keep ordered journals, and most checks compare these whole, so an extra or a
 * missing call fails as well. Two tests take their windows from the registered templates instead.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/input/Pointer.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/util/Browser.h"
#include "platform/util/WallClock.h"
#include "support/CoreFixture.h"
#include "support/FakeAccountWindowSeams.h"
#include "support/FakeHudServices.h"
#include "support/FakeUserPrivacy.h"
#include "support/FakeWindowSeams.h"
#include "windows/menus/AccountDeletionPopup.h"
#include "windows/menus/AccountWindowTemplates.h"
#include "windows/menus/AuthenticationPopup.h"
#include "windows/menus/ConnectionHeartbeat.h"
#include "windows/menus/LoginConflictPopup.h"
#include "windows/menus/LoginWindow.h"
#include "windowscore/GameUILayers.h"

using namespace Corvalis::UI;
using Platform::GameObject;

namespace {

// Checked at compile time, because the tests below use a fake heartbeat and never create a
// ConnectionHeartbeat.
static_assert(std::is_base_of_v<IConnectionHeartbeat, ConnectionHeartbeat>);

// The journal entry expected in FakeWindowCommands when the top popup is closed. The layer's
// number comes from the enum, so renumbering GameUILayers does not break the comparisons, but the
// "exit-top " prefix must match what the fake writes.
const std::string ExitPopupTop = "exit-top " + std::to_string(static_cast<std::int32_t>(GameUILayers::Popup));

GameObject* Child(GameObject& parent, const char* name) {
    return Platform::Prefab::CreateChild(parent, name);
}

Platform::Button* AddButton(GameObject& parent, const char* name) {
    return Child(parent, name)->AddComponent<Platform::Button>();
}

Platform::TextComponentBase* AddText(GameObject& parent, const char* name) {
    return Child(parent, name)->AddComponent<Platform::UiText>();
}

// Puts the canvas and the CanvasGroup on the root before the window component, on the same object.
// The login test reads the group back through canvasGroup() to see whether input is blocked.
template <class T>
T* AddWindow(const char* name) {
    GameObject* root = GameObject::Create(name);
    root->AddComponent<Platform::Canvas>();
    root->AddComponent<Platform::CanvasGroup>();
    return root->AddComponent<T>();
}

// Does not wait: a task that is still pending when it gets here fails the test. The ASSERT returns
// from this helper alone, so after such a failure the calling test still runs its next lines.
void Await(Platform::Task<void> task) { ASSERT_TRUE(task.IsCompleted()); }

// GoogleTest builds a new fixture for each test, so the journals and counters start afresh. Tests
// that loop over cases within one body have to clear them by hand.
class AccountWindowsTest : public CorvaTest::CoreTest {
protected:
    CorvaTest::FakeWindowCommands commands;
    CorvaTest::FakeLoginSocialServices social;
    CorvaTest::FakeConnectionHeartbeat heartbeat;
    CorvaTest::FakeCompanyInfo company;
    CorvaTest::FakeAnalyticsInitializer analytics;
    CorvaTest::FakePrivacyConsentReporter reporter;
    CorvaTest::FakeDeviceAccountSummary device;
};

// ---- Login window ----

class LoginWindowTest : public AccountWindowsTest {
protected:
    // Fills in by hand the fields that the template test expects the login template to wire. The
    // login buttons sit under the vertical group and the two links under the horizontal one.
    // Construct comes before a test calls OnUIEnter, so the window has its services by then.
    LoginWindowTest() {
        window = AddWindow<LoginWindow>("Login");
        GameObject& root = *window->GetGameObject();
        GameObject* column = Child(root, "Buttons");
        window->verticalLayoutGroup = column->AddComponent<Platform::VerticalLayoutGroup>();
        GameObject* row = Child(root, "Links");
        window->horizontalLayoutGroup = row->AddComponent<Platform::HorizontalLayoutGroup>();
        window->facebookButton = AddButton(*column, "Facebook");
        window->appleButton = AddButton(*column, "Apple");
        window->guestButton = AddButton(*column, "Guest");
        window->privacyPolicyButton = AddButton(*row, "Privacy");
        window->termsAndConditionsButton = AddButton(*row, "Terms");
        window->Construct({&social, &heartbeat, &company, &analytics, &reporter});
        // The completion event is static, not tied to this window object, which lets a result
        // arrive even after the window is destroyed.
        completion =
            LoginWindow::OnSocialLoginCompleted().Subscribe([this](bool ok) { results.push_back(ok); });
    }

    LoginWindow* window = nullptr;
    std::vector<bool> results;
    // Declared after results, so it is destroyed first: the handler it stands for writes into that
    // vector.
    Platform::Subscription completion;
};

TEST_F(LoginWindowTest, WithoutPhoneMakerSignInOnlySocialAndGuestShowAndEveryLoginRestoresTheHeartbeat) {
    social.appleSupported = false;
    Await(window->OnUIEnter());
    EXPECT_TRUE(window->facebookButton->GetGameObject()->ActiveInHierarchy());
    EXPECT_FALSE(window->appleButton->GetGameObject()->ActiveInHierarchy());
    EXPECT_TRUE(window->guestButton->GetGameObject()->ActiveInHierarchy());
    // It is the layout component that is off, not its object: the Facebook and guest buttons
    // beneath it were just found active.
    EXPECT_FALSE(window->verticalLayoutGroup->IsEnabled());

    // Each way a login ends restores the time-out and the input, and the
    // outcome reaches the subscriber.
    window->facebookButton->Click();
    EXPECT_TRUE(heartbeat.extended);
    EXPECT_FALSE(window->canvasGroup()->Interactable());
    // Clicked while the Facebook login is pending and the button is inactive. The journal below
    // holds no "login apple", so neither a call nor a second heartbeat extension may come of it.
    window->appleButton->Click();  // hidden: lost
    social.Answer(false);
    EXPECT_FALSE(heartbeat.extended);
    EXPECT_TRUE(window->canvasGroup()->Interactable());
    window->guestButton->Click();
    EXPECT_TRUE(heartbeat.extended);
    social.Answer(true);
    EXPECT_FALSE(heartbeat.extended);
    EXPECT_EQ(social.journal, (std::vector<std::string>{"login facebook", "login guest"}));
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    // Two logins began, Facebook and guest, so there are two extensions, each matched by one
    // reset. The counts catch a doubled call that the extended flag alone would not show.
    EXPECT_EQ(heartbeat.extends, 2);
    EXPECT_EQ(heartbeat.resets, 2);
}

TEST_F(LoginWindowTest, PhoneMakerButtonShownWhereSupported) {
    social.appleSupported = true;
    Await(window->OnUIEnter());
    ASSERT_TRUE(window->appleButton->GetGameObject()->ActiveInHierarchy());
    window->appleButton->Click();
    EXPECT_EQ(social.journal, (std::vector<std::string>{"login apple"}));
}

// The code that handles the answer outlives the window, so it must reset the heartbeat and raise
// the event without touching the destroyed object. Otherwise the extended time-out would stay in
// force after the login ended.
TEST_F(LoginWindowTest, ALoginAnsweredAfterTheWindowIsGoneStillRestoresTheHeartbeat) {
    Await(window->OnUIEnter());
    window->guestButton->Click();
    GameObject::Destroy(window->GetGameObject());
    // Runs a frame between the destroy and the answer, so that the answer finds the window gone.
    // From here on the test reads just the heartbeat and the results, since window is no longer
    // valid.
    Frames(1);
    social.Answer(true);
    EXPECT_FALSE(heartbeat.extended);
    EXPECT_EQ(results, (std::vector<bool>{true}));
}

TEST_F(LoginWindowTest, LinkTapsBeforeAnalyticsInitialisedAreReportedOnceAfter) {
    Await(window->OnUIEnter());
    window->privacyPolicyButton->Click();
    window->termsAndConditionsButton->Click();
    // The pages open at once; it is only the reports that wait for analytics.
    EXPECT_EQ(company.opened, (std::vector<std::string>{"privacy", "terms"}));
    EXPECT_TRUE(reporter.reports.empty());
    analytics.Initialize();
    // Waiting reports come out in the order of the taps.
    const std::vector<std::string> expected{"click/privacy_policy/login_menu",
                                            "click/terms_and_conditions/login_menu"};
    EXPECT_EQ(reporter.reports, expected);
    // A second initialisation must not send the waiting reports again, so they have to be dropped
    // once delivered.
    analytics.Initialize();
    EXPECT_EQ(reporter.reports, expected);
    window->privacyPolicyButton->Click();  // already initialised: at once
    EXPECT_EQ(reporter.reports.size(), 3u);
}

// Exit leaves the window object alive and its buttons clickable, so the silence checked here has
// to come from the actions being removed.
TEST_F(LoginWindowTest, ExitRemovesTheClickActions) {
    Await(window->OnUIEnter());
    Await(window->OnUIExit(true));
    window->guestButton->Click();
    window->privacyPolicyButton->Click();
    EXPECT_TRUE(social.journal.empty());
    EXPECT_TRUE(company.opened.empty());
}

// ---- Account conflict popup ----

class LoginConflictPopupTest : public AccountWindowsTest {
protected:
    // Wires the popup by hand and records the ForceLoginScreen flag of each OnLogout event. The
    // dispatcher is reached through a static call, so the popup needs no reference to this
    // listener.
    LoginConflictPopupTest() {
        popup = AddWindow<LoginConflictPopup>("LoginConflictPopup");
        GameObject& root = *popup->GetGameObject();
        popup->useDeviceButton = AddButton(root, "UseDevice");
        popup->useCloudButton = AddButton(root, "UseCloud");
        popup->exitButton = AddButton(root, "Exit");
        popup->deviceDataPanel = Panel(root, "Device");
        popup->cloudDataPanel = Panel(root, "Cloud");
        popup->Construct(&social, &device);
        logouts = Orvex::Core::GlobalEventDispatcher::Subscribe<Orvex::Corvalis::Events::Network::OnLogout>(
            [this](const Orvex::Corvalis::Events::Network::OnLogout& e) {
                forced.push_back(e.ForceLoginScreen);
            });
    }

    // All three texts are assigned here, before SetupAsync has numbers to write into them.
    static ConflictUserDataPanel* Panel(GameObject& root, const char* name) {
        GameObject* node = Child(root, name);
        auto* panel = node->AddComponent<ConflictUserDataPanel>();
        panel->levelText = AddText(*node, "Level");
        panel->coinsText = AddText(*node, "Coins");
        panel->gemsText = AddText(*node, "Gems");
        return panel;
    }

    // Returns level, coins and gems in that order, the same order as the three values passed to
    // SetupAsync.
    static std::vector<std::string> Texts(const ConflictUserDataPanel& panel) {
        return {panel.LevelText()->GetText(), panel.CoinsText()->GetText(), panel.GemsText()->GetText()};
    }

    LoginConflictPopup* popup = nullptr;
    std::vector<bool> forced;
    // Takes the subscription's type from Subscribe itself. The call inside decltype is not
    // evaluated, so nothing is subscribed here; the constructor does that.
    decltype(Orvex::Core::GlobalEventDispatcher::Subscribe<Orvex::Corvalis::Events::Network::OnLogout>(
        std::function<void(const Orvex::Corvalis::Events::Network::OnLogout&)>())) logouts;
};

TEST_F(LoginConflictPopupTest, PanelsShowBothAccountsWithZeroAsZero) {
    device = {};
    device.level = 12;
    // The largest unsigned 64-bit number, 2^64 - 1. Passing it through a signed 64-bit type would
    // show -1, and a double would lose its last digits.
    device.coins = 18446744073709551615ull;
    device.gems = 35;
    Await(popup->SetupAsync({7, 0, 0}));
    EXPECT_EQ(Texts(*popup->deviceDataPanel), (std::vector<std::string>{"12", "18446744073709551615", "35"}));
    EXPECT_EQ(Texts(*popup->cloudDataPanel), (std::vector<std::string>{"7", "0", "0"}));
}

// Two exits are expected because one command closes just the top popup, and a second popup lies
// beneath this one. Neither may be sent before the answer comes, and a refused link closes both
// just as an accepted one does.
TEST_F(LoginConflictPopupTest, KeepingTheDeviceAccountClosesBothPopupsWhateverTheForcedLinkAnswers) {
    for (bool linked : {false, true}) {
        SCOPED_TRACE(linked);
        commands.journal.clear();
        social.journal.clear();
        // The second pass sets up the same popup again and still expects a single "forced-link",
        // so repeated setup must not stack click actions.
        Await(popup->SetupAsync({}));
        popup->useDeviceButton->Click();
        EXPECT_TRUE(commands.journal.empty());
        social.Answer(linked);
        EXPECT_EQ(social.journal, (std::vector<std::string>{"forced-link"}));
        EXPECT_EQ(commands.journal, (std::vector<std::string>{ExitPopupTop, ExitPopupTop}));
    }
}

TEST_F(LoginConflictPopupTest, UsingTheCloudAccountLogsOutWithoutForcingTheLoginScreen) {
    Await(popup->SetupAsync({}));
    popup->useCloudButton->Click();
    EXPECT_EQ(social.journal, (std::vector<std::string>{"use-cloud"}));
    // Holds exactly one element, so the logout is announced once, and with the flag off.
    EXPECT_EQ(forced, (std::vector<bool>{false}));
}

// Leaving the popup discards the conflict, whether by the button or by the back key. If a link is
// under way, its cancellation closes a popup too, which makes two exits instead of one; the cases
// differ in the length of that list.
TEST_F(LoginConflictPopupTest, BackEqualsExitAndACancelledLinkQueuesItsOwnExitFirst) {
    struct Case {
        bool back;
        bool linkUnderWay;
        std::vector<std::string> exits;
    };
    const std::vector<Case> cases{
        {false, false, {ExitPopupTop}},
        {true, false, {ExitPopupTop}},
        {false, true, {ExitPopupTop, ExitPopupTop}},
        {true, true, {ExitPopupTop, ExitPopupTop}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "back " << c.back << " link " << c.linkUnderWay);
        commands.journal.clear();
        social.journal.clear();
        social.linkUnderWay = c.linkUnderWay;
        Await(popup->SetupAsync({}));
        if (c.back)
            EXPECT_TRUE(popup->TryCustomBackButtonBehaviour());
        else
            popup->exitButton->Click();
        EXPECT_EQ(social.journal, (std::vector<std::string>{"discard"}));
        EXPECT_EQ(commands.journal, c.exits);
    }
}

// OnUIExit has to drop both the button actions and the listener on conflictCanceled. If the
// listener stayed, a later cancellation would close whichever popup was then on top.
TEST_F(LoginConflictPopupTest, ExitedPopupNoLongerFollowsCancelledLinks) {
    Await(popup->SetupAsync({}));
    Await(popup->OnUIExit(true));
    social.conflictCanceled.Raise();
    popup->useDeviceButton->Click();
    EXPECT_TRUE(commands.journal.empty());
    EXPECT_TRUE(social.journal.empty());
}

// ---- Authentication popup ----

class AuthenticationPopupTest : public AccountWindowsTest {
protected:
    // There is no Construct call here: this popup gets what it needs from SetupAsync, namely the
    // popup info and the callback for the two fields.
    AuthenticationPopupTest() {
        popup = AddWindow<AuthenticationPopup>("AuthenticationPopup");
        GameObject& root = *popup->GetGameObject();
        popup->confirmButton = AddButton(root, "Confirm");
        popup->exitButton = AddButton(root, "Exit");
        popup->username = Field(root, "Username");
        popup->password = Field(root, "Password");
    }

    // textComponent is the text the field draws into, so a test can compare what is displayed with
    // what Text() holds.
    static Platform::InputField* Field(GameObject& root, const char* name) {
        GameObject* node = Child(root, name);
        auto* field = node->AddComponent<Platform::InputField>();
        field->textComponent = AddText(*node, "Text");
        return field;
    }

    // Goes through activation and typing as a user would, instead of setting the text directly,
    // and ends the edit before a button is clicked.
    void Type(Platform::InputField& field, const std::string& text) {
        field.ActivateInputField();
        field.TypeText(text);
        field.DeactivateInputField();
    }

    AuthenticationPopup* popup = nullptr;
};

TEST_F(AuthenticationPopupTest, FieldsReachOnlyTheCallbackMaskedAndUnlogged) {
    // Unusual values, because the checks below search for them as substrings and a common word
    // could turn up by chance.
    const std::string user = "restorer-q7";
    const std::string secret = "Zq9-hunter-42";
    std::vector<std::string> got;
    std::vector<std::string> order;
    GenericPopupInfo info;
    info.ConfirmCallback = [&] { order.push_back("caller confirm"); };
    Await(popup->SetupAsync(info, [&](const std::string& u, const std::string& p) {
        order.push_back("fields");
        got = {u, p};
    }));
    Type(*popup->username, user);
    Type(*popup->password, secret);
    // Thirteen characters typed give thirteen asterisks. The fixture sets no masking on the field,
    // so it does not come from the wiring above.
    EXPECT_EQ(popup->password->textComponent->GetText(), std::string(secret.size(), '*'));
    popup->confirmButton->Click();

    EXPECT_EQ(got, (std::vector<std::string>{user, secret}));
    // The caller's own ConfirmCallback runs before the typed values are handed over.
    EXPECT_EQ(order, (std::vector<std::string>{"caller confirm", "fields"}));
    EXPECT_EQ(commands.journal, (std::vector<std::string>{ExitPopupTop}));
    // Nothing typed stays in the popup or its texts, and no log line holds it.
    for (auto* text : popup->GetGameObject()->GetComponentsInChildren<Platform::TextComponentBase>(true)) {
        EXPECT_EQ(text->GetText().find(secret), std::string::npos);
        EXPECT_EQ(text->GetText().find(user), std::string::npos);
    }
    // The displayed password is masked, so the loop over the texts could not find a leftover one.
    // Text() gives the unmasked content and shows that the fields were really emptied.
    EXPECT_TRUE(popup->username->Text().empty());
    EXPECT_TRUE(popup->password->Text().empty());
    for (const auto& record : log.Records()) {
        EXPECT_EQ(record.text.find(secret), std::string::npos) << record.text;
        EXPECT_EQ(record.text.find(user), std::string::npos) << record.text;
    }
}

// The fields callback runs on exit as well, with two empty strings even though both fields were
// filled in. A receiver therefore has to recognise an exit by the empty texts, not by the absence
// of a call.
TEST_F(AuthenticationPopupTest, ExitHandsTwoEmptyTextsAfterTheCallersExit) {
    std::vector<std::string> order;
    GenericPopupInfo info;
    info.ExitCallback = [&] { order.push_back("caller exit"); };
    Await(popup->SetupAsync(info, [&](const std::string& u, const std::string& p) {
        order.push_back("fields [" + u + "][" + p + "]");
    }));
    Type(*popup->username, "someone");
    Type(*popup->password, "typed");
    popup->exitButton->Click();
    EXPECT_EQ(order, (std::vector<std::string>{"caller exit", "fields [][]"}));
    EXPECT_EQ(commands.journal, (std::vector<std::string>{ExitPopupTop}));
}

// Checks the prefabs themselves: register, load by id, instantiate, then use the components found
// on the root. A reference the template failed to set would show up here, while the fixtures above
// would hide it by assigning their own.
TEST_F(AccountWindowsTest, RegisteredTemplatesWireThePopupsAndMaskThePassword) {
    AccountWindowTemplates::Register();
    GameObject* conflictTemplate =
        Platform::Prefab::LoadTemplate(AccountWindowTemplates::LoginConflictPopupId);
    ASSERT_NE(conflictTemplate, nullptr);
    GameObject* conflictRoot = Platform::Prefab::Instantiate(conflictTemplate);
    ASSERT_NE(conflictRoot, nullptr);
    auto* conflict = conflictRoot->GetComponent<LoginConflictPopup>();
    ASSERT_NE(conflict, nullptr);
    conflict->Construct(&social, &device);
    Await(conflict->SetupAsync({3, 4, 5}));
    // Gems are the third value of {3, 4, 5}, so a "5" also shows that the template did not swap
    // the texts.
    EXPECT_EQ(conflict->cloudDataPanel->GemsText()->GetText(), "5");
    conflict->exitButton->Click();
    EXPECT_EQ(social.journal, (std::vector<std::string>{"discard"}));

    GameObject* authTemplate = Platform::Prefab::LoadTemplate(AccountWindowTemplates::AuthenticationPopupId);
    ASSERT_NE(authTemplate, nullptr);
    GameObject* authRoot = Platform::Prefab::Instantiate(authTemplate);
    ASSERT_NE(authRoot, nullptr);
    auto* auth = authRoot->GetComponent<AuthenticationPopup>();
    ASSERT_NE(auth, nullptr);
    ASSERT_TRUE(auth->username && auth->password && auth->confirmButton && auth->exitButton);
    // SetupAsync has not been called on this popup, so the mask must already be part of the
    // template.
    auth->password->SetText("abc");
    EXPECT_EQ(auth->password->DisplayedText(), "***");
}

TEST_F(AccountWindowsTest, TheLoginTemplateWiresEveryButtonAndAFingerOnGuestSignsIn) {
    AccountWindowTemplates::Register();
    GameObject* loginTemplate = Platform::Prefab::LoadTemplate(AccountWindowTemplates::LoginWindowId);
    ASSERT_NE(loginTemplate, nullptr);
    GameObject* root = Platform::Prefab::Instantiate(loginTemplate);
    ASSERT_NE(root, nullptr);
    auto* login = root->GetComponent<LoginWindow>();
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(login->facebookButton && login->appleButton && login->guestButton &&
                login->privacyPolicyButton && login->termsAndConditionsButton && login->verticalLayoutGroup &&
                login->horizontalLayoutGroup);
    // The object's name is compared with the published constant, so code that looks the button up
    // by that name keeps finding it.
    EXPECT_EQ(login->guestButton->GetGameObject()->Name(), AccountWindowTemplates::LoginWindowGuestButton);
    login->Construct({&social, &heartbeat, &company, &analytics, &reporter});
    std::vector<bool> results;
    const Platform::Subscription completion =
        LoginWindow::OnSocialLoginCompleted().Subscribe([&](bool ok) { results.push_back(ok); });
    Await(login->OnUIEnter());
    Platform::ScriptedPointer finger;
    // A pointer tap on the object rather than Click() on the component, so the button has to be
    // reachable through input in the instantiated tree.
    finger.Tap(*login->guestButton->GetGameObject());
    EXPECT_EQ(social.journal, (std::vector<std::string>{"login guest"}));
    social.Answer(true);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(heartbeat.resets, 1);
}

// ---- Account deletion popup ----

TEST(AccountDeletionDays, CeilingOfTheSignedFractionalDaysOrTheGracePeriod) {
    using namespace std::chrono;
    using TimePoint = system_clock::time_point;
    // 09:00 rather than midnight, so that counting calendar dates instead of elapsed time gives
    // different answers: 36 hours ahead is 21:00 on the next date, yet the table expects 2.
    const TimePoint now = sys_days{year{2024} / 3 / 10} + hours(9);
    // The days are rounded towards positive infinity on both sides of now. 50 h 24 min is 2.1 days
    // and gives 3; 36 hours past is -1.5 and gives -1; 5 hours past is about -0.2 and gives 0. One
    // second beyond two full days already counts as 3, while exactly two stay 2. Without a
    // deletion time the third argument, 14, is returned as it is.
    const struct {
        const char* name;
        std::optional<TimePoint> deletion;
        std::int32_t expected;
    } cases[] = {
        {"2.1 days ahead", now + hours(50) + minutes(24), 3},
        {"exactly 7 days ahead", now + hours(24 * 7), 7},
        {"29 days and 1 hour ahead", now + hours(24 * 29 + 1), 30},
        {"36 hours ahead", now + hours(36), 2},
        {"exactly 2 days ahead", now + hours(48), 2},
        {"2 days and 1 s ahead", now + hours(48) + seconds(1), 3},
        {"1 s ahead", now + seconds(1), 1},
        {"due now", now, 0},
        {"5 hours past", now - hours(5), 0},
        {"6 hours past", now - hours(6), 0},
        {"1.5 days past", now - hours(36), -1},
        {"exactly 1 day past", now - hours(24), -1},
        {"1 day and 1 s past", now - hours(24) - seconds(1), -1},
        {"3 days past", now - hours(72), -3},
        {"50,000 days ahead", now + hours(24 * 50000), 50000},
        {"the clock's last instant", TimePoint::max(), 86'960},
        {"the clock's first instant", TimePoint::min(), -126'544},
        {"no deletion time", std::nullopt, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AccountDeletionPopup::RemainingDays(c.deletion, now, 14), c.expected);
    }
    // Instants further apart than the clock's ticks reach are still counted.
    EXPECT_EQ(AccountDeletionPopup::RemainingDays(TimePoint::max(), TimePoint::min(), 14), 213'504);
    // With 64-bit nanosecond ticks the two ends lie about 213,503.98 days apart, and that
    // difference does not fit in the clock's own duration type. A plain subtraction would
    // overflow. Rounding up gives 213,504 one way and -213,503 the other.
    EXPECT_EQ(AccountDeletionPopup::RemainingDays(TimePoint::min(), TimePoint::max(), 14), -213'503);
}

class AccountDeletionPopupTest : public AccountWindowsTest {
protected:
    // Each panel gets its own short text with a {0} for the day count, so a string such as "warn
    // 30" identifies both the panel and the number. The wall clock is replaced for the whole
    // process, not for this popup alone.
    AccountDeletionPopupTest()
        : localization({{"account_deletion_information", "info {0}"},
                        {"account_deletion_warning", "warn {0}"},
                        {"account_deletion_confirmation", "done {0}"},
                        {"account_deletion_cancelled", "cancelled {0}"}}) {
        popup = AddWindow<AccountDeletionPopup>("AccountDeletionPopup");
        GameObject& root = *popup->GetGameObject();
        information = AddPanel<AccountDeletionInformationPanel>(root, "Information");
        warning = AddPanel<AccountDeletionWarningPanel>(root, "Warning");
        confirmation = AddPanel<AccountDeletionConfirmationPanel>(root, "Confirmation");
        cancelled = AddPanel<AccountDeletionCancelledPanel>(root, "Cancelled");
        popup->panels = {information, warning, confirmation, cancelled};
        popup->deleteAccountButton = AddButton(root, "Delete");
        popup->cancelDeletionButtons = {AddButton(root, "Cancel"), AddButton(root, "Close")};
        grace.gracePeriodDays = 14;
        popup->Construct(&grace);
        Platform::WallClock::SetCurrent(&wallClock);
    }
    // Runs before the members are destroyed, so the global clock pointer is cleared while
    // wallClock still exists and never dangles into the next test.
    ~AccountDeletionPopupTest() override { Platform::WallClock::SetCurrent(nullptr); }

    // The object that is shown or hidden is a child of the node carrying the component, and the
    // text hangs below that child.
    template <class T>
    static T* AddPanel(GameObject& root, const char* name) {
        GameObject* node = Child(root, name);
        auto* panel = node->AddComponent<T>();
        panel->panel = Child(*node, "Panel");
        panel->text = AddText(*panel->panel, "Text");
        return panel;
    }

    // Lists the texts of the panels that are switched on, in the order of popup->panels. A
    // one-element result thus proves that the others are hidden.
    std::vector<std::string> Visible() const {
        std::vector<std::string> shown;
        for (const auto& p : popup->panels)
            if (p->panel->ActiveSelf()) shown.push_back(p->text->GetText());
        return shown;
    }

    CorvaTest::FakeLocalization localization;
    CorvaTest::FakeUserAccountDeletionImplementation grace;
    Platform::ManualWallClock wallClock;
    AccountDeletionPopup* popup = nullptr;
    AccountDeletionInformationPanel* information = nullptr;
    AccountDeletionWarningPanel* warning = nullptr;
    AccountDeletionConfirmationPanel* confirmation = nullptr;
    AccountDeletionCancelledPanel* cancelled = nullptr;
};

TEST_F(AccountDeletionPopupTest, OnlyTheRequestedPanelShowsWithItsCount) {
    popup->ActivatePanel<AccountDeletionInformationPanel>(std::nullopt);
    // No deletion time is given, so the number is the grace period of 14 days set in the
    // constructor.
    EXPECT_EQ(Visible(), (std::vector<std::string>{"info 14"}));
    popup->ActivatePanel<AccountDeletionConfirmationPanel>(std::nullopt);
    EXPECT_EQ(Visible(), (std::vector<std::string>{"done 14"}));
    // Counted against the calendar clock.
    popup->ActivatePanel<AccountDeletionWarningPanel>(wallClock.UtcNow() + std::chrono::hours(24 * 29 + 1));
    // 29 days and 1 hour round up to 30.
    EXPECT_EQ(Visible(), (std::vector<std::string>{"warn 30"}));
    popup->ActivatePanel<AccountDeletionWarningPanel>(wallClock.UtcNow() - std::chrono::hours(36));
    // 36 hours past is -1.5 days, which rounds up to -1; the negative count is shown, not clamped
    // to zero.
    EXPECT_EQ(Visible(), (std::vector<std::string>{"warn -1"}));
    // The privacy flow's way in, with the days already counted.
    popup->ActivatePanel(Corvalis::States::AccountDeletionPanel::Cancelled, 14);
    EXPECT_EQ(Visible(), (std::vector<std::string>{"cancelled 14"}));
    EXPECT_FALSE(information->panel->ActiveSelf());
}

TEST_F(AccountDeletionPopupTest, ButtonsRunTheirActionsAndUnsetOnesDoNothing) {
    Await(popup->OnUIEnter());
    // No callback is registered yet. Calling an empty std::function throws, so the popup has to
    // check before it calls.
    popup->deleteAccountButton->Click();
    for (auto& button : popup->cancelDeletionButtons) button->Click();

    int deletes = 0;
    int cancels = 0;
    // Registered after OnUIEnter and still effective, so the popup must look the callback up at
    // the click, not copy it on entry.
    popup->RegisterCancelDeleteCallback([&] { ++cancels; });
    // Delete is still unset while cancel is set, so each callback needs its own check. Both cancel
    // buttons run the same one, hence the count of 2.
    popup->deleteAccountButton->Click();
    for (auto& button : popup->cancelDeletionButtons) button->Click();
    EXPECT_EQ(cancels, 2);
    popup->RegisterDeleteCallback([&] { ++deletes; });
    popup->deleteAccountButton->Click();
    EXPECT_EQ(deletes, 1);

    // The callback stays registered, but the button no longer leads to it, so the count remains 1.
    Await(popup->OnUIExit(true));
    popup->deleteAccountButton->Click();
    EXPECT_EQ(deletes, 1);
}

TEST_F(AccountDeletionPopupTest, ReadMoreOpensTheHelpArticle) {
    Platform::RecordingBrowser browser;
    // The current browser is a global pointer to a local object, so it is put back to null before
    // the test ends. The opened addresses are read from the local object afterwards.
    Platform::Browser::SetCurrent(&browser);
    auto* button = AddButton(*popup->GetGameObject(), "ReadMore");
    auto* readMore = button->GetGameObject()->AddComponent<ReadMoreAccountDeletionButton>();
    readMore->OnClick();
    Platform::Browser::SetCurrent(nullptr);
    EXPECT_EQ(browser.opened, (std::vector<std::string>{ReadMoreAccountDeletionButton::HelpArticleUrl}));
}

}  // namespace
