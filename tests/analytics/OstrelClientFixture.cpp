#include "OstrelClientFixture.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <filesystem>

#include "analytics/OstrelQueueFile.h"

namespace CorvaTest {

namespace {

std::string IntakeHost() { return std::string(TestApiKey) + TestIntakeDomain; }

}  // namespace

// Computes the expected signature apart from the client's own code: HMAC-SHA1 over the body, then
// Base64. The 20 digest bytes become 28 characters, and with the closing null they fit the 64-byte
// buffer.
std::string OpenSslChecksum(const std::string& key, const std::string& body) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(body.data()), body.size(), digest, &length);
    unsigned char encoded[64] = {};
    const int written = EVP_EncodeBlock(encoded, digest, static_cast<int>(length));
    return std::string(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(written));
}

// The server's certificate is issued by pki, so pki has to be constructed before server.
OstrelClientTest::OstrelClientTest() : server(pki.IssueServer({"*.intake.test"})) {
    Platform::WallClock::SetCurrent(&clock);
    Platform::Http::HttpClientOptions options;
    options.extraTrustAnchorsPem.push_back(pki.TrustedCaPem());
    options.hostOverrides.push_back({IntakeHost(), server.Port(), "127.0.0.1"});
    // A port nothing listens on, for the unreachable intake.
    options.hostOverrides.push_back({IntakeHost(), 1, "127.0.0.1"});
    http = std::make_unique<Platform::Http::CurlHttpClient>(std::move(options));
}

OstrelClientTest::~OstrelClientTest() = default;

// The client goes while the clock is still installed; the clock is then uninstalled because it is
// a member of this fixture.
void OstrelClientTest::TearDown() {
    client.reset();
    Platform::WallClock::SetCurrent(nullptr);
    CoreTest::TearDown();
}

// Port 0 stands for the running server's port, and a null client for the fixture's own. The result
// is neither set up nor started.
std::unique_ptr<Orvex::Ostrel::OstrelClient> OstrelClientTest::MakeClient(
    std::uint16_t port, Platform::Http::IHttpClient* through) {
    Orvex::Ostrel::OstrelClient::Services services;
    services.HttpClient = through != nullptr ? through : http.get();
    services.MakeTimer = timers.Factory();
    services.PersistentDataPath = dataDir.Path().string();
    services.IntakeDomainSuffix =
        std::string(TestIntakeDomain) + ":" + std::to_string(port != 0 ? port : server.Port());
    return std::make_unique<Orvex::Ostrel::OstrelClient>(std::move(services));
}

void OstrelClientTest::StartClient(const std::string& userId, const std::string& sessionId) {
    client = MakeClient();
    client->Setup(Orvex::Ostrel::EnvironmentProperties(TestApiKey, TestHmacKey), userId, sessionId);
    client->Start();
}

// False means either that no timer was made yet or that the last one did not fire.
bool OstrelClientTest::FireTimer() {
    auto timer = timers.Last();
    return timer != nullptr && timer->Fire();
}

// Needs the fixture's own client, so StartClient has to come first.
void OstrelClientTest::SettleSends() {
    client->WaitForTransmissions();
    Frames(1);
}

// Expects a body shaped like {"events":{"client_init":[...]}}. A missing or differently typed
// level gives an empty list, so callers can check the size without a parse check.
Orvex::Core::Json::Value::List OstrelClientTest::EventsOfType(const std::string& body,
                                                              const std::string& type) {
    namespace Json = Orvex::Core::Json;
    const Json::Value value = Json::Deserialize(body);
    const auto* root = value.TryGet<Json::Map>();
    if (root == nullptr) return {};
    const Json::Value* events = root->Find("events");
    if (events == nullptr || !events->Is<Json::Map>()) return {};
    const Json::Value* list = events->Get<Json::Map>().Find(type);
    if (list == nullptr || !list->Is<Json::Value::List>()) return {};
    return list->Get<Json::Value::List>();
}

std::string OstrelClientTest::QueueFilePath() const {
    return (dataDir.Path() / Orvex::Ostrel::OstrelQueueFile::FileName).string();
}

}  // namespace CorvaTest
