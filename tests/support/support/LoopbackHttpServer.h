#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace CorvaTest {

// A small HTTP/1.1 server on 127.0.0.1 and an ephemeral port, for tests that
// fetch content over the network. It starts in the constructor and stops in
// the destructor (or Stop()), inside the test. Each connection carries one
// request and is closed after the answer.
//
// Paths are matched without their query string. A path is answered, in order
// of precedence: by its fault (Fail, Drop), after its hold (Hold) or delay
// (Delay) is over, with the file set for it (SetFile), else from the served
// folder (ServeFolder), else 404. GET and HEAD are served; other methods get
// 405. All members are thread-safe.
class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    [[nodiscard]] std::uint16_t Port() const noexcept { return port_; }
    // "http://127.0.0.1:<port>"
    [[nodiscard]] std::string BaseUrl() const;
    // BaseUrl() + path ("/a/b.json").
    [[nodiscard]] std::string Url(const std::string& path) const;

    void SetFile(const std::string& path, std::string body, int status = 200,
                 std::string contentType = "application/octet-stream");
    void RemoveFile(const std::string& path);
    // Serves the files below `root` (a path never leaves it).
    void ServeFolder(std::filesystem::path root);

    // Answers `path` with `status` and an empty body.
    void Fail(const std::string& path, int status = 500);
    // Closes the connection of `path` without answering.
    void Drop(const std::string& path);
    // Keeps requests for `path` waiting until Release(path) or Stop().
    void Hold(const std::string& path);
    void Release(const std::string& path);
    // Answers `path` only after `milliseconds` of wall time.
    void Delay(const std::string& path, int milliseconds);
    // Removes every fault, hold and delay of `path`.
    void Clear(const std::string& path);

    // The paths requested so far, in arrival order (with their query strings).
    [[nodiscard]] std::vector<std::string> Requests() const;
    // How many requests named `path` (query string ignored).
    [[nodiscard]] std::size_t RequestCount(const std::string& path) const;
    // How many requests are waiting in a hold right now.
    [[nodiscard]] std::size_t HeldCount() const;

    // Stops accepting, releases held requests and joins every thread. Idempotent.
    void Stop();

private:
    struct File {
        std::string body;
        int status = 200;
        std::string contentType;
    };

    void AcceptLoop();
    void Serve(int connection);
    [[nodiscard]] std::optional<File> FromFolder(const std::string& path) const;

    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;

    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::map<std::string, File> files_;
    std::optional<std::filesystem::path> folder_;
    std::map<std::string, int> failures_;
    std::set<std::string> drops_;
    std::set<std::string> holds_;
    std::map<std::string, int> delays_;
    std::vector<std::string> requests_;
    std::size_t heldCount_ = 0;
    std::vector<std::thread> connectionThreads_;
};

}  // namespace CorvaTest
