#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/util/EventSource.h"

namespace vorlink::user_proto {
class CreateSessionResponse;
}
namespace Orvex::Net {
class MessagesListenerHandle;
class VorlinkComm;
}  // namespace Orvex::Net

namespace Orvex::Ostrel {

// Sets the installed analytics client (IOstrel::Instance) up for each
// backend session, as a component of the analytics node:
// - every CreateSessionResponse the backend client receives runs
//   Initialize(user id, analytics session id) and then the
//   OstrelExternalIdUpdateReporter on the same node (when there is one);
// - Initialize sets the client's logger switches (all on in a development or
//   editor build, all off otherwise; never the engine log), sets the client up
//   with the keys of the build's analytics environment (EnvironmentsDefinition),
//   starts it, queues the client-init pair, subscribes the pause handler
//   (exactly once however many sessions come), then runs the actions that
//   were waiting for the first set-up;
// - while the application is paused the client is stopped (its queue goes to
//   its file), on resume it starts again; when the application quits it stops.
//
// A later session (after a reconnect) sets the client up again with its new
// ids, starts it (the client warns that it is already started) and queues a
// new client-init pair.
//
// Main thread: the backend listener, the pause notification and every call.
// The listener is removed when the component is destroyed; the backend client
// outlives the component.
class BrelmontOstrelInitializer final : public Platform::Component {
public:
    BrelmontOstrelInitializer() = default;
    BrelmontOstrelInitializer(const BrelmontOstrelInitializer&) = delete;
    BrelmontOstrelInitializer& operator=(const BrelmontOstrelInitializer&) = delete;

    // Listens to every session the backend client creates.
    void Construct(Net::VorlinkComm& vorlinkComm);

    void Initialize(const std::string& userId, const std::string& sessionId);
    // What the listener runs for each session response.
    void OnCreateSessionResponse(const vorlink::user_proto::CreateSessionResponse& response);

    // Runs `callback` once the client has been set up: at once, on the
    // caller's thread, when it already has (the callback is then not kept
    // for later set-ups); otherwise at the end of the next Initialize, in the
    // order the callbacks were added.
    static void AddOnInitializeEvent(std::function<void()> callback);
    // False until the first set-up has completed; never false again while
    // the engine lives (its teardown clears it and the waiting callbacks).
    [[nodiscard]] static bool IsInitialized() noexcept;

protected:
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    void OnApplicationPaused(bool paused);

    std::shared_ptr<Net::MessagesListenerHandle> sessionListener_;
    Platform::Subscription pausedSubscription_;
};

}  // namespace Orvex::Ostrel
