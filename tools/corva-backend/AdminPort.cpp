/*
 * Answers one-line requests over loopback TCP on a single thread that sleeps in poll on the
 * listening socket and an eventfd. The constructor opens both and starts the thread, Run accepts
 * and closes connections, Serve reads a line and sends the handler's answer, and the destructor
 * signals the eventfd to end the loop. With one thread for everything, a slow handler holds up
 * both the next connection and the destructor.
 */
#include "AdminPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace CorvaBackend {

namespace {

using Clock = std::chrono::steady_clock;

// send may take only part of the bytes, so the loop resumes at offset. MSG_NOSIGNAL turns a closed
// peer into an error return instead of a SIGPIPE; on such an error the rest is dropped silently.
void WriteAll(int fd, const std::string& bytes) {
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        const ssize_t written = ::send(fd, bytes.data() + offset, bytes.size() - offset, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        offset += static_cast<std::size_t>(written);
    }
}

}  // namespace

AdminPort::AdminPort(Handler handler) : handler_(std::move(handler)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose; getsockname reads the choice back.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listenFd_ < 0 || wakeFd_ < 0 ||
        ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 4) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // Read before the close calls, which may overwrite errno.
        const std::string error = std::strerror(errno);
        if (listenFd_ >= 0) ::close(listenFd_);
        if (wakeFd_ >= 0) ::close(wakeFd_);
        throw std::runtime_error("the admin port cannot listen: " + error);
    }
    port_ = ntohs(address.sin_port);
    // Started last, so Run finds both descriptors open and a throw above leaves no thread to join.
    thread_ = std::thread([this] { Run(); });
}

AdminPort::~AdminPort() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(wakeFd_, &one, sizeof one);
    // Joined before the descriptors close, because Run polls them until it returns.
    thread_.join();
    ::close(listenFd_);
    ::close(wakeFd_);
}

void AdminPort::Run() {
    for (;;) {
        pollfd entries[2] = {{listenFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        if (::poll(entries, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Tested before accept, so a stop wins over a waiting connection.
        if (entries[1].revents != 0) return;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        Serve(fd);
        ::close(fd);
    }
}

void AdminPort::Serve(int fd) {
    std::string line;
    // One deadline covers the whole line, so sending a byte at a time does not extend it.
    const auto deadline = Clock::now() + std::chrono::milliseconds(ReadTimeoutMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return;
        pollfd entry{fd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return;
        char buffer[MaxLineBytes + 1];
        const ssize_t count = ::recv(fd, buffer, sizeof buffer, 0);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return;
        line.append(buffer, static_cast<std::size_t>(count));
        const std::size_t end = line.find('\n');
        if (end != std::string::npos) {
            line.resize(end);
            break;
        }
        if (line.size() > MaxLineBytes) {
            WriteAll(fd, "error: a command longer than " + std::to_string(MaxLineBytes) + " bytes\n");
            return;
        }
        // The client closed its side: what has arrived so far, possibly nothing, is the command.
        if (count == 0) break;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    WriteAll(fd, handler_(line));
}

}  // namespace CorvaBackend
