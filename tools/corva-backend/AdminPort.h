#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <thread>

namespace CorvaBackend {

// corva-backend's admin requests: a plain TCP port on 127.0.0.1 (any free
// one) that takes one command line per connection (at most MaxLineBytes,
// ended by a newline or the client's close; a longer one is refused),
// writes the handler's answer and closes. For the soak's checks between
// two client runs: nothing it serves is secret (no tokens, no credentials).
//
// The handler runs on the port's own thread, one request at a time; a
// client silent for ReadTimeoutMs is dropped. Starts in the constructor
// (std::runtime_error when it cannot listen), stops in the destructor.
class AdminPort {
public:
    static constexpr std::size_t MaxLineBytes = 256;
    static constexpr int ReadTimeoutMs = 2000;
    using Handler = std::function<std::string(const std::string& command)>;

    explicit AdminPort(Handler handler);
    ~AdminPort();
    AdminPort(const AdminPort&) = delete;
    AdminPort& operator=(const AdminPort&) = delete;

    [[nodiscard]] int Port() const noexcept { return port_; }

private:
    void Run();
    void Serve(int fd);

    Handler handler_;
    int listenFd_ = -1;
    int wakeFd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace CorvaBackend
