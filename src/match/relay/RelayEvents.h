#pragma once

// Event records of the peer relay, published on the global event bus.
namespace Corvalis::Match {

// The relay's own channel is closing: the peer, the relay server or this
// side ended the connection (the end of every relay match closes it). It is
// not the backend connection's Network.OnConnectionClosingEvent, which starts
// the disconnect handling: a relay close leaves the backend as it is. The
// match driver stops stepping on it and the match camera follows it, as they
// do on the backend's event. Published on the main thread.
struct OnRelayConnectionClosingEvent {};

}  // namespace Corvalis::Match
