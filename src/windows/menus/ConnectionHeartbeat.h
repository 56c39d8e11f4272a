#pragma once

#include "services/game/VorlinkConnectionManager.h"
#include "windows/menus/AccountWindowSeams.h"

namespace Corvalis::UI {

// The login window's heartbeat over the game's backend connection manager
// (borrowed: it outlives this object).
class ConnectionHeartbeat final : public IConnectionHeartbeat {
public:
    explicit ConnectionHeartbeat(Services::VorlinkConnectionManager& connection) noexcept
        : connection_(connection) {}

    void ExtendHeartbeatTimeout() override { connection_.ExtendHeartbeatTimeout(); }
    void ResetHeartbeatTimeout() override { connection_.ResetHeartbeatTimeout(); }
    [[nodiscard]] Services::VorlinkConnectionManager& Connection() const noexcept { return connection_; }

private:
    Services::VorlinkConnectionManager& connection_;
};

}  // namespace Corvalis::UI
