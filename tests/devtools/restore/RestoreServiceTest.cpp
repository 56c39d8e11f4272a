#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/EventRecords.h"
#include "devtools/restore/EnableInDebugBuildOnly.h"
#include "devtools/restore/RestoreService.h"
#include "platform/engine/GameObject.h"
#include "platform/http/HttpClient.h"
#include "platform/log/Log.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/InputField.h"
#include "platform/util/Exceptions.h"
#include "support/CoreFixture.h"
#include "support/FramePump.h"
#include "support/GameWindowHarness.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestPki.h"
#include "windows/menus/AccountWindowTemplates.h"
#include "windows/menus/AuthenticationPopup.h"
#include "windowscore/GameUILayers.h"
#include "windowscore/GameWindowCommands.h"
#include "windowscore/GenericPopup.h"
#include "windowscore/Window.h"

namespace {

using Corvalis::DevTools::RestoreService;
using Corvalis::UI::AuthenticationPopup;
using Corvalis::UI::GameUILayers;
using Platform::LogLevel;

constexpr const char* Host = "backoffice.test";
// A player id and product that need encoding as path segments.
constexpr const char* PlayerId = "player 7/ü";
constexpr const char* EncodedPlayerId = "player%207%2F%C3%BC";

// The back office played by the loopback HTTPS server under its own host
// name, the game's window manager with the real authentication popup, and
// the service initialised for PlayerId.
class RestoreServiceTest : public CorvaTest::CoreTest {
protected:
    RestoreServiceTest() : backOffice(pki.IssueServer({Host})) {
        Corvalis::UI::AccountWindowTemplates::Register();
        ui.RegisterEntries();
        ui.Initialize();
        Corvalis::UI::IGameWindowCommands::Install(&commands);
        Platform::Http::HttpClientOptions options;
        options.extraTrustAnchorsPem.push_back(pki.TrustedCaPem());
        options.hostOverrides.push_back({Host, backOffice.Port(), "127.0.0.1"});
        http = std::make_unique<Platform::Http::CurlHttpClient>(std::move(options));
        service = RestoreService::Instance();
        service->SetHttpClient(http.get());
        service->Initialize(PlayerId, Endpoint());
    }
    void TearDown() override {
        Corvalis::UI::IGameWindowCommands::Install(nullptr);
        CoreTest::TearDown();
        http.reset();
    }

    [[nodiscard]] std::string Endpoint(const std::string& path = "") const {
        return backOffice.UrlFor(Host, path);
    }
    [[nodiscard]] static std::string ItemPath(const std::string& product, const std::string& base = "") {
        return base + "/v1/wallet_items/" + EncodedPlayerId + "/items/" + product;
    }

    // The back office answers 200 for `path`.
    void Accept(const std::string& path) { backOffice.SetFile(path, "", 200, "application/json"); }

    AuthenticationPopup* Popup() { return ui.Manager().GetInstanceFromType<AuthenticationPopup>(); }

    // Pumps until the authentication popup is open and the manager idle.
    AuthenticationPopup* WaitForPopup() {
        EXPECT_TRUE(FramesUntil([&] { return Popup() != nullptr; }, 200)) << "no authentication popup";
        EXPECT_TRUE(ui.PumpUntilIdle());
        return Popup();
    }

    static void Type(Platform::InputField& field, const std::string& text) {
        field.ActivateInputField();
        field.TypeText(text);
        field.DeactivateInputField();
    }

    // Types the credentials into the open popup and confirms.
    void Authenticate(const std::string& user, const std::string& password) {
        AuthenticationPopup* popup = WaitForPopup();
        ASSERT_NE(popup, nullptr);
        Type(*popup->username, user);
        Type(*popup->password, password);
        ASSERT_TRUE(ui.Click(popup->confirmButton.Get()));
    }

    // The service's result lines, once `count` of them are logged.
    std::vector<std::string> ResultLines(std::size_t count) {
        auto lines = [&] {
            std::vector<std::string> found;
            for (const auto& record : log.Records()) {
                if (record.text.rfind("Backoffice Request", 0) == 0) found.push_back(record.text);
            }
            return found;
        };
        EXPECT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return lines().size() >= count; }))
            << "fewer than " << count << " results logged";
        return lines();
    }

    void ExpectNothingSecretLogged(const std::vector<std::string>& secrets) {
        for (const auto& record : log.Records()) {
            for (const auto& secret : secrets) {
                EXPECT_EQ(record.text.find(secret), std::string::npos) << record.text;
            }
        }
    }

    CorvaTest::TestPki pki;
    CorvaTest::LoopbackHttpServer backOffice;
    CorvaTest::GameWindowHarness ui{CORVA_CONTENT_DIR};
    Corvalis::UI::GameWindowCommands commands;
    std::unique_ptr<Platform::Http::CurlHttpClient> http;
    RestoreService* service = nullptr;
};

TEST_F(RestoreServiceTest, FirstRequestAsksOnceThenPutsTheAmountWithTheBasicToken) {
    Accept(ItemPath("coins"));
    Accept(ItemPath("gems"));
    service->AddProductToWallet("coins", 250);
    AuthenticationPopup* popup = WaitForPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title->GetText(), "Backoffice Authentication");
    EXPECT_EQ(popup->confirmButton->GetGameObject()
                  ->GetComponentInChildren<Platform::TextComponentBase>()
                  ->GetText(),
              "Confirm");
    EXPECT_TRUE(backOffice.Requests().empty());
    // A colon in the user name is passed on as it is; the bytes are UTF-8.
    Authenticate("dev:ops", "pässwörd");
    EXPECT_EQ(ResultLines(1), std::vector<std::string>{"Backoffice Request Success. Please Restart App"});
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_TRUE(service->IsAuthenticated());

    const auto requests = backOffice.RecordedRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "PUT");
    EXPECT_EQ(requests[0].target, ItemPath("coins"));
    EXPECT_EQ(requests[0].Header("content-type"), "application/json; charset=utf-8");
    EXPECT_EQ(requests[0].Header("authorization"), "Basic ZGV2Om9wczpww6Rzc3fDtnJk");
    EXPECT_EQ(requests[0].body, "250");

    // Authenticated for the rest of the run: the next product goes straight out.
    service->AddProductToWallet("gems", -3);
    EXPECT_EQ(ResultLines(2).size(), 2u);
    EXPECT_EQ(Popup(), nullptr);
    const auto second = backOffice.RecordedRequests();
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[1].target, ItemPath("gems"));
    EXPECT_EQ(second[1].body, "-3");
    EXPECT_EQ(second[1].Header("authorization"), "Basic ZGV2Om9wczpww6Rzc3fDtnJk");
    ExpectNothingSecretLogged({"pässwörd", "dev:ops", "ZGV2Om9wczpww6Rzc3fDtnJk", PlayerId, EncodedPlayerId});
}

TEST_F(RestoreServiceTest, OnlyANetworkErrorOr401MakesTheNextRequestAskAgain) {
    struct Case {
        const char* name;
        int status;  // 0: the connection drops
        const char* logged;
        bool asksAgain;
    };
    const Case cases[] = {
        {"unauthorized", 401, "Backoffice Request Failed with error: HTTP 401", true},
        {"server error", 500, "Backoffice Request Failed with error: HTTP 500", false},
        {"forbidden", 403, "Backoffice Request Failed with error: HTTP 403", false},
        {"connection dropped", 0, "Backoffice Request Failed with error: ", true},
    };
    Accept(ItemPath("probe"));
    std::size_t results = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string product = std::string("pack-") + std::to_string(results);
        if (c.status == 0) {
            backOffice.Drop(ItemPath(product));
        } else {
            backOffice.Fail(ItemPath(product), c.status);
        }
        service->AddProductToWallet(product, 1);
        if (!service->IsAuthenticated()) Authenticate("dev", "secret");
        const auto lines = ResultLines(++results);
        ASSERT_EQ(lines.size(), results);
        EXPECT_EQ(lines.back().rfind(c.logged, 0), 0u) << lines.back();
        EXPECT_EQ(service->IsAuthenticated(), !c.asksAgain);

        // The next request: a popup only when the token was dropped.
        service->AddProductToWallet("probe", 1);
        if (c.asksAgain) {
            EXPECT_NE(WaitForPopup(), nullptr);
            Authenticate("dev", "secret");
        }
        ASSERT_EQ(ResultLines(++results).size(), results);
        EXPECT_EQ(ResultLines(results).back(), "Backoffice Request Success. Please Restart App");
    }
    ExpectNothingSecretLogged({"secret", "ZGV2OnNlY3JldA=="});
}

TEST_F(RestoreServiceTest, ClosingOrAnEmptyTextCancelsWithoutARequestAndKeepsNothing) {
    // Another popup under the authentication popup on the same layer: the
    // exit closes only the authentication popup.
    ASSERT_TRUE(ui.Open(*Corvalis::UI::Window::GenericPopup()));
    ASSERT_TRUE(ui.Open(*Corvalis::UI::Window::GenericPopupWithScroll()));

    service->AddProductToWallet("coins", 5);
    AuthenticationPopup* popup = WaitForPopup();
    ASSERT_NE(popup, nullptr);
    Type(*popup->username, "dev");
    ASSERT_TRUE(ui.Click(popup->exitButton.Get()));
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(ui.Manager().GetInstancesOnLayer(GameUILayers::Popup).size(), 1u);
    Frames(3);
    EXPECT_FALSE(service->IsCancelled());
    EXPECT_FALSE(service->IsAuthenticated());

    // A user name with an empty password, then an empty user name.
    for (const auto& [user, password] :
         std::vector<std::pair<std::string, std::string>>{{"dev", ""}, {"", "pw"}}) {
        service->AddProductToWallet("coins", 5);
        Authenticate(user, password);
        Frames(3);
        EXPECT_FALSE(service->IsCancelled());
        EXPECT_FALSE(service->IsAuthenticated());
    }

    // The next attempt asks again, with empty fields.
    service->AddProductToWallet("coins", 5);
    popup = WaitForPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->username->Text().empty());
    EXPECT_TRUE(popup->password->Text().empty());
    Type(*popup->username, "dev");
    Type(*popup->password, "pw");
    ASSERT_TRUE(ui.Click(popup->confirmButton.Get()));
    EXPECT_EQ(ResultLines(1).size(), 1u);
    EXPECT_EQ(backOffice.RecordedRequests().size(), 1u);
}

TEST_F(RestoreServiceTest, APopupReplacedByAnotherWindowCancelsTheAttempt) {
    service->AddProductToWallet("coins", 5);
    ASSERT_NE(WaitForPopup(), nullptr);
    ASSERT_TRUE(ui.Open(*Corvalis::UI::Window::GenericPopup(), true));
    EXPECT_EQ(Popup(), nullptr);
    Frames(3);
    EXPECT_FALSE(service->IsCancelled());
    EXPECT_TRUE(backOffice.Requests().empty());

    Accept(ItemPath("coins"));
    service->AddProductToWallet("coins", 5);
    Authenticate("dev", "pw");
    EXPECT_EQ(ResultLines(1).back(), "Backoffice Request Success. Please Restart App");
    // The first attempt ended: the token does not send it after all.
    EXPECT_FALSE(CorvaTest::PumpFramesUntil(
        GetEngine(), [&] { return backOffice.RequestCount(ItemPath("coins")) > 1; }, 0.5));
}

TEST_F(RestoreServiceTest, TheEndpointGetsV1AppendedAsGivenAndTheNamesEncodedAsSegments) {
    struct Case {
        const char* endpointPath;
        const char* product;
        std::string expectedTarget;
    };
    const Case cases[] = {
        {"", "coins", ItemPath("coins")},         {"/", "coins", ItemPath("coins", "/")},
        {"/bo", "gems", ItemPath("gems", "/bo")}, {"", "../wallet", ItemPath("..%2Fwallet")},
        {"", "..", ItemPath("%2E%2E")},           {"", "pack?x=1#y", ItemPath("pack%3Fx%3D1%23y")},
    };
    bool authenticated = false;
    std::size_t results = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedTarget);
        Accept(c.expectedTarget);
        service->Initialize(PlayerId, Endpoint(c.endpointPath));
        service->AddProductToWallet(c.product, 1);
        if (!authenticated) Authenticate("dev", "pw");
        authenticated = true;
        EXPECT_EQ(ResultLines(++results).back(), "Backoffice Request Success. Please Restart App");
        EXPECT_EQ(backOffice.RecordedRequests().back().target, c.expectedTarget);
    }
}

TEST_F(RestoreServiceTest, CredentialsTravelOnlyOverHttpsOrToThisMachine) {
    const char* refused[] = {
        "http://backoffice.example.com",
        "http://127.0.0.1.example.com",
        "http://localhost.example.com:80",
        "ftp://127.0.0.1",
        "https://user:pw@backoffice.test",
        "https://backoffice.test/x?y=1",
        "https://backoffice.test/#top",
        "backoffice.test",
        "https://",
        "",
    };
    for (const char* endpoint : refused) {
        SCOPED_TRACE(endpoint);
        EXPECT_THROW(service->Initialize(PlayerId, endpoint), Platform::ArgumentException);
    }
    EXPECT_THROW(service->Initialize("", Endpoint()), Platform::ArgumentException);
    // A refused endpoint leaves the stored one in place.
    EXPECT_EQ(service->ProductAddress("coins"),
              Endpoint() + "/v1/wallet_items/" + EncodedPlayerId + "/items/coins");

    const char* accepted[] = {"HTTPS://backoffice.test", "http://127.0.0.1:8080/bo", "http://127.8.9.1",
                              "http://LOCALHOST:1", "http://[::1]:9"};
    for (const char* endpoint : accepted) {
        SCOPED_TRACE(endpoint);
        EXPECT_NO_THROW(service->Initialize(PlayerId, endpoint));
    }
    EXPECT_THROW(service->AddProductToWallet("", 1), Platform::ArgumentException);
    EXPECT_TRUE(backOffice.Requests().empty());
}

TEST_F(RestoreServiceTest, APlainHttpBackOfficeOnThisMachineIsServed) {
    CorvaTest::LoopbackHttpServer local;
    service->Initialize(PlayerId, local.BaseUrl());
    service->AddProductToWallet("coins", 9);
    Authenticate("dev", "pw");
    EXPECT_EQ(ResultLines(1).back(), "Backoffice Request Failed with error: HTTP 404");
    ASSERT_EQ(local.RecordedRequests().size(), 1u);
    EXPECT_EQ(local.RecordedRequests()[0].target, ItemPath("coins"));
    // A 404 keeps the token.
    EXPECT_TRUE(service->IsAuthenticated());
}

TEST_F(RestoreServiceTest, WithoutAWindowManagerTheAttemptIsCancelledInsteadOfWaitingForever) {
    Platform::Object::DestroyImmediate(ui.Manager().GetGameObject());
    service->AddProductToWallet("coins", 1);
    Frames(3);
    EXPECT_FALSE(service->IsCancelled());
    EXPECT_TRUE(backOffice.Requests().empty());
    bool cannotOpen = false;
    for (const auto& text : log.Texts(LogLevel::Error)) {
        cannotOpen =
            cannotOpen || text.rfind("[RestoreService] The authentication popup cannot open: ", 0) == 0;
    }
    EXPECT_TRUE(cannotOpen);
}

using DevToolsComponentTest = CorvaTest::CoreTest;

TEST_F(DevToolsComponentTest, TheRestoreServiceRefusesAProductBeforeItIsInitialised) {
    RestoreService* fresh = RestoreService::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_THROW(fresh->AddProductToWallet("coins", 1), Platform::InvalidOperationException);
}

TEST_F(DevToolsComponentTest, HidesItsNodeWhenStartedAndFollowsTheToggle) {
    Platform::GameObject* node = Platform::GameObject::Create("DebugPanel");
    auto* component = node->AddComponent<Corvalis::DevTools::EnableInDebugBuildOnly>();
    EXPECT_TRUE(node->ActiveSelf());
    Frames(1);
    EXPECT_FALSE(node->ActiveSelf());
    component->Toggle(Orvex::Corvalis::Events::ToggleDebugVisuals{true});
    EXPECT_TRUE(node->ActiveSelf());
    component->Toggle(Orvex::Corvalis::Events::ToggleDebugVisuals{false});
    EXPECT_FALSE(node->ActiveSelf());
}

}  // namespace
