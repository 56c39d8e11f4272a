// corva-backend: the loopback test backend of the end-to-end suites, served on
// 127.0.0.1 for manual runs of the client. It makes a new certificate
// authority at start, writes it to a file the client can trust, prints the
// port, then plays the game's backend (guest accounts, sessions, profile,
// settings, matchmaking and reward claims, over a server-side wallet filled
// from the bundled wallet tables) and pings the client until it gets SIGINT
// or SIGTERM.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "support/TestBackend.h"
#include "support/TestBackendGame.h"
#include "support/TestBackendWallet.h"

namespace {

constexpr const char* Usage =
    "usage: corva-backend [--port N] [--ca-file PATH] [--ping-interval-ms N] [--content DIR] [--quiet]\n"
    "  --port N              listen on 127.0.0.1:N (default: any free port)\n"
    "  --ca-file PATH        write the authority's certificate there (default: a file in the\n"
    "                        temporary folder, removed at exit)\n"
    "  --ping-interval-ms N  ping each session every N ms (default 5000, 0: never)\n"
    "  --content DIR         the folder of the wallet tables (default: the bundled configurations)\n"
    "  --quiet               print no line per connection, request and close\n";

struct Arguments {
    int port = 0;
    std::optional<std::filesystem::path> caFile;
    long pingIntervalMs = 5000;
    std::string content = CORVA_BACKEND_CONTENT_DIR;
    bool quiet = false;
};

std::optional<long> Number(std::string_view text, long max) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > max) return std::nullopt;
    return value;
}

std::optional<Arguments> Parse(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag == "--quiet") {
            arguments.quiet = true;
            continue;
        }
        if (i + 1 >= argc) return std::nullopt;
        const std::string_view value = argv[++i];
        if (flag == "--port") {
            auto port = Number(value, 65535);
            if (!port) return std::nullopt;
            arguments.port = static_cast<int>(*port);
        } else if (flag == "--ca-file") {
            if (value.empty()) return std::nullopt;
            arguments.caFile = std::filesystem::path(value);
        } else if (flag == "--content") {
            if (value.empty()) return std::nullopt;
            arguments.content = std::string(value);
        } else if (flag == "--ping-interval-ms") {
            auto interval = Number(value, 86'400'000);
            if (!interval) return std::nullopt;
            arguments.pingIntervalMs = *interval;
        } else {
            return std::nullopt;
        }
    }
    return arguments;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Arguments> arguments = Parse(argc, argv);
    if (!arguments) {
        std::cerr << Usage;
        return 2;
    }

    // Blocked before any thread starts, so every thread inherits the mask
    // and the signals are taken by sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    const bool temporaryCaFile = !arguments->caFile;
    const std::filesystem::path caFile = arguments->caFile.value_or(
        std::filesystem::temp_directory_path() / ("corva-backend-ca-" + std::to_string(::getpid()) + ".pem"));
    // Declared before the backend: its threads print until it is gone.
    std::mutex printing;
    try {
        CorvaTest::TestBackendOptions options;
        options.Port = static_cast<std::uint16_t>(arguments->port);
        options.PingInterval = std::chrono::milliseconds(arguments->pingIntervalMs);
        options.PingTimeout = options.PingInterval * 3;
        CorvaTest::TestBackendWallet wallet(arguments->content);
        CorvaTest::TestBackendGame game(wallet);
        CorvaTest::TestBackend backend(options);
        game.Serve(backend);

        std::ofstream out(caFile, std::ios::binary | std::ios::trunc);
        out << backend.CaCertificatePem();
        out.close();
        if (!out) throw std::runtime_error("cannot write " + caFile.string());

        if (!arguments->quiet) {
            backend.SetEventLog([&printing](const std::string& line) {
                std::lock_guard lock(printing);
                std::cout << line << std::endl;
            });
        }
        {
            std::lock_guard lock(printing);
            std::cout << "port " << backend.Port() << "\n"
                      << "endpoint " << backend.Endpoint() << "\n"
                      << "ca-certificate " << caFile.string() << std::endl;
        }

        int received = 0;
        sigwait(&stopSignals, &received);
        backend.SetEventLog(nullptr);
        const auto problems = backend.Problems();
        if (temporaryCaFile) std::filesystem::remove(caFile);
        for (const std::string& problem : problems) std::cerr << "problem: " << problem << "\n";
        return problems.empty() ? 0 : 1;
    } catch (const std::exception& error) {
        if (temporaryCaFile) {
            std::error_code ignored;
            std::filesystem::remove(caFile, ignored);
        }
        std::cerr << "corva-backend: " << error.what() << "\n";
        return 1;
    }
}
