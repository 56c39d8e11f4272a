/*
 * Opens addresses in one native web view that is created on demand and kept in a function-local
 * State. The first page subscribes WebpageDestructor to the quit event and then creates the
 * instance; later pages go straight to the show call. Quitting deletes the instance, while an
 * engine teardown only resets the State.
 */
#include "accounts/services/Webpage.h"

#include <cstdint>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/native/ZrCompanyInfo.h"
#include "platform/util/EventSource.h"

namespace Vox_ZrServices {

namespace {

using Platform::Native::NativeEntryPoint;
using Platform::Native::ZrPrime;
namespace Web = Platform::Native::ZrCompanyInfo;

NativeEntryPoint<Web::CreateInstanceFn> createInstance{ZrPrime, Web::WebpageCreateInstance};
NativeEntryPoint<Web::ShowFn> show{ZrPrime, Web::WebpageShow};
NativeEntryPoint<Web::DeleteInstanceFn> deleteInstance{ZrPrime, Web::WebpageDeleteInstance};

struct State {
    void* nativeWebpage = nullptr;
    bool destructorRegistered = false;
    Platform::Subscription quitting;
};

State& Current() {
    static State state;
    return state;
}

// A new engine starts without a web view.
const bool teardownRegistered = [] {
    // Clearing destructorRegistered along with the subscription lets the first page of the next
    // engine subscribe again.
    Platform::Engine::RegisterTeardownHook([] {
        State& state = Current();
        state.quitting.Reset();
        state.nativeWebpage = nullptr;
        state.destructorRegistered = false;
    });
    return true;
}();

}  // namespace

void* Webpage::NativeWebpage() noexcept { return Current().nativeWebpage; }

void Webpage::OpenWebPage(const std::string& address, bool useCache,
                          const std::optional<std::vector<std::string>>& urlComponents) {
    (void)teardownRegistered;
    State& state = Current();
    // After a quit handler has run, the handle is null but destructorRegistered is still true, so
    // a further page makes a new instance without subscribing twice.
    if (state.nativeWebpage == nullptr) {
        if (!state.destructorRegistered) {
            state.quitting = Platform::Application::OnQuitting(&Webpage::WebpageDestructor);
            state.destructorRegistered = true;
        }
        state.nativeWebpage = createInstance();
    }
    std::vector<const char*> components;
    if (urlComponents) {
        components.reserve(urlComponents->size() + 1);
        for (const std::string& component : *urlComponents) components.push_back(component.c_str());
    }
    // The closing null is not counted: two components give three pointers and a count of 2, none
    // give a lone null and 0.
    components.push_back(nullptr);
    show(state.nativeWebpage, address.c_str(), useCache ? 1 : 0, components.data(),
         static_cast<std::int32_t>(components.size() - 1));
}

void Webpage::WebpageDestructor() {
    State& state = Current();
    if (state.nativeWebpage == nullptr) return;
    void* instance = state.nativeWebpage;
    // Cleared before the native delete, so a repeated call returns early instead of deleting
    // twice.
    state.nativeWebpage = nullptr;
    deleteInstance(instance);
}

}  // namespace Vox_ZrServices
