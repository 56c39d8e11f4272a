// Server contents as they reach the store: the bytes as the store's file
// "SCP.data" (read under its cap, loaded, announced, saved again), and as an
// intake answer whose "content" array goes through the content factory into
// the store for two user ids, with and without a client-init event. Bytes
// that do not parse, oversized files and malformed contents are logged
// refusals; nothing the bytes say is trusted before it is checked.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "analytics/IOstrel.h"
#include "analytics/OstrelLogger.h"
#include "analytics/ServerContent.h"
#include "analytics/ServerContentFactory.h"
#include "analytics/ServerContentPersistence.h"
#include "core/runtime/CoreRuntime.h"
#include "core/util/Json.h"
#include "platform/engine/Engine.h"
#include "support/FuzzSupport.h"

namespace {

struct Harness;
Harness& Get();

struct Harness {
    Harness() {
        Orvex::Core::CoreRuntime::RegisterLoadHooks();
        engine.Boot();
        // A memory-backed folder where there is one: every save syncs the file.
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "corva-fuzz-scp-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Get().folder, ignored);
        });
    }

    Platform::Engine engine;
    Orvex::Ostrel::OstrelLogger logger;
    std::filesystem::path folder;
};

// Never destroyed: the engine's teardown at exit would run after the
// framework's own statics are gone. The process ends with it.
Harness& Get() {
    static Harness* const harness = std::make_unique<Harness>().release();
    return *harness;
}

std::vector<std::shared_ptr<Orvex::Ostrel::ServerContent>> Contents(
    std::string_view bytes, const Orvex::Ostrel::OstrelLogger& logger) {
    std::vector<std::shared_ptr<Orvex::Ostrel::ServerContent>> contents;
    Orvex::Core::Json::Value answer;
    try {
        answer = Orvex::Core::Json::Deserialize(bytes);
    } catch (const Orvex::Core::Json::FormatException&) {
        return contents;
    }
    const auto* object = answer.TryGet<Orvex::Core::Json::Map>();
    if (object == nullptr) return contents;
    const Orvex::Core::Json::Value* content = object->Find("content");
    const auto* list = content != nullptr ? content->TryGet<Orvex::Core::Json::Value::List>() : nullptr;
    if (list == nullptr) return contents;
    for (const Orvex::Core::Json::Value& element : *list) {
        if (const auto* map = element.TryGet<Orvex::Core::Json::Map>()) {
            if (auto made = Orvex::Ostrel::ServerContentFactory::FromDictionary(*map, logger)) {
                contents.push_back(std::move(made));
            }
        }
    }
    return contents;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CorvaFuzz::SilenceLog();
    (void)Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Harness& harness = Get();
    const std::string_view bytes = CorvaFuzz::Text(data, size);
    {
        std::ofstream out(harness.folder / Orvex::Ostrel::ServerContentPersistence::FileName,
                          std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string userId = "u1";
    Orvex::Ostrel::ServerContentPersistence store(harness.folder, harness.logger, [&] { return userId; });

    for (const char* events : {"tutorial_funnel", "client_init"}) {
        for (const char* user : {"u1", "u2"}) {
            Orvex::Ostrel::ServerResponse response{user, Contents(bytes, harness.logger), {events}};
            store.OnServerResponse(&response);
        }
    }
    userId = "u2";
    store.OnUserIdChanged();
    harness.engine.RunFrames(1, 0.02);
    return 0;
}
