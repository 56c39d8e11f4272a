// corva-backend: the loopback test backend of the end-to-end suites, served on
// 127.0.0.1 for manual runs of the client. It makes a new certificate
// authority at start, writes it to a file the client can trust, prints the
// port, then plays the game's backend (guest accounts, sessions, profile,
// settings, matchmaking and reward claims, rewarded-video cycles that never
// deplete, over a server-side wallet filled from the bundled wallet tables
// that takes every store receipt as valid; a new account's starting wallet,
// entry fees, match prizes and video rewards are the content's, from the same
// folder) and pings the client until it gets SIGINT or SIGTERM. Options can
// make it misbehave as the end-to-end suites need (see BackendOptions.h;
// --help lists them with the output lines). With --intake-record it also
// serves a loopback analytics intake over HTTPS and writes what that received
// at exit; at exit it prints the user settings it stored. With --store it
// keeps its store in a file across runs (BackendStore.h).
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AdminPort.h"
#include "BackendOptions.h"
#include "BackendStore.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestBackend.h"
#include "support/TestBackendAds.h"
#include "support/TestBackendGame.h"
#include "support/TestBackendRewards.h"
#include "support/TestBackendTimedEvents.h"
#include "support/TestBackendWallet.h"
#include "support/TestPki.h"

namespace {

// The answer of the intake and of the attribution path.
constexpr const char* IntakeAnswer = R"({"content":[]})";

// Every request the intake received, one JSON object a line.
void WriteIntakeRecord(const CorvaTest::LoopbackHttpServer& intake, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const CorvaTest::LoopbackHttpServer::Request& request : intake.RecordedRequests()) {
        const nlohmann::json line{{"method", request.method}, {"path", request.path}, {"body", request.body}};
        out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    }
    out.close();
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

// The store as a real server's would keep it across restarts: one line per
// account, then the prize road (one for the backend).
std::string StoreLines(const CorvaTest::TestBackendGame& game, const CorvaTest::TestBackendWallet& wallet,
                       const CorvaTest::TestBackendRewards& rewards) {
    std::string lines;
    for (const std::string& user : game.GuestUsers()) {
        const CorvaTest::TestBackendWallet::Values values = wallet.GetValues(user);
        const auto coins = values.find({"coin", "amount"});
        lines += "store user=" + user +
                 " coins=" + std::to_string(coins == values.end() ? 0 : coins->second) +
                 " xp=" + std::to_string(game.XpOf(user)) + " wallet=";
        bool first = true;
        for (const auto& [key, value] : values) {
            lines += (first ? "" : ",") + key.first + ":" + key.second + "=" + std::to_string(value);
            first = false;
        }
        lines += "\n";
    }
    lines += "store prize-road=" + std::to_string(rewards.PrizeRoadPoints()) + "\n";
    return lines;
}

// What each video of the content's reward tables pays a new account, and
// the first video past each action's rows: one line each.
std::string VideoRewardLines(const CorvaTest::TestBackendAds& ads) {
    std::string lines;
    std::map<std::string, std::uint32_t> past;  // action -> the first index past its rows
    std::vector<CorvaTest::TestBackendAds::VideoKey> videos;
    for (const auto& video : ads.ContentVideos()) {
        videos.push_back(video);
        past[video.first] = std::max(past[video.first], video.second + 1);
    }
    for (const auto& [action, index] : past) videos.emplace_back(action, index);
    for (const auto& [action, index] : videos) {
        lines += "video action=" + action + " index=" + std::to_string(index);
        std::string why;
        if (const auto payment = ads.PaymentOf(action, index, why)) {
            std::string paid;
            for (const auto& [key, amount] : *payment)
                paid +=
                    (paid.empty() ? "" : ",") + key.first + "." + key.second + "+" + std::to_string(amount);
            lines += " pays " + paid + "\n";
        } else {
            lines += " refused: " + why + "\n";
        }
    }
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::vector<std::string_view> words(argv + 1, argv + argc);
    if (words.size() == 1 && words[0] == "--help") {
        std::cout << CorvaBackend::Usage;
        return 0;
    }
    const std::optional<CorvaBackend::BackendOptions> arguments =
        CorvaBackend::ParseBackendOptions(words, CORVA_BACKEND_CONTENT_DIR, error);
    if (!arguments) {
        std::cerr << "corva-backend: " << error << "; corva-backend --help lists the options\n";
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
        CorvaTest::TestBackendWallet wallet(arguments->content);
        // The client's store is a stand-in: every purchase it reports is paid.
        wallet.SetDefaultValidation(qbx::proto::InappPurchaseResponse::OK);
        CorvaTest::TestBackendGame game(wallet, CorvaBackend::GameOptionsOf(*arguments));
        // The prize road starts empty, as a new account's does, so the points a
        // claim adds are the road's whole total.
        CorvaTest::TestBackendRewards::Options rewardOptions;
        rewardOptions.Points = 0;
        CorvaTest::TestBackendRewards rewards(rewardOptions);
        // The road's points as the store saves them, kept here so that a
        // save never waits on the reward services' lock.
        std::atomic<std::uint32_t> roadPoints{0};
        game.SetPrizeRoad([&rewards, &roadPoints](std::uint32_t points) {
            std::string answer = rewards.AddPrizeRoadPoints(points);
            roadPoints = rewards.PrizeRoadPoints();
            return answer;
        });
        // The kept store, put back before any connection; a file that is not
        // a store stops the backend and stays as it is.
        std::unique_ptr<CorvaBackend::StoreFile> store;
        if (arguments->storeFile) {
            store = std::make_unique<CorvaBackend::StoreFile>(*arguments->storeFile);
            std::string why;
            const std::optional<CorvaBackend::StoreSnapshot> kept = store->Read(why);
            if (!kept) {
                throw std::runtime_error("the store " + arguments->storeFile->string() + " cannot be used: " +
                                         why + "; it is left as it is (move it away to start afresh)");
            }
            CorvaBackend::RestoreSnapshot(*kept, game, wallet);
            if (kept->prizeRoad > 0) (void)rewards.AddPrizeRoadPoints(kept->prizeRoad);
            roadPoints = rewards.PrizeRoadPoints();
            const auto save = [&store, &game, &wallet, &roadPoints] {
                store->Save(game, wallet, roadPoints);
            };
            wallet.SetOnChange(save);
            game.SetOnChange(save);
        }
        // Rewarded videos can be watched without end, each paying the
        // content's reward of its index (a product, cards or a card pack)
        // through the server-side wallet; a video past the content's rows is
        // refused.
        CorvaTest::TestBackendAds::Options adsOptions;
        adsOptions.VideosPerCycle = 0;
        CorvaTest::TestBackendAds ads(adsOptions, &wallet);
        // The free coins are ready at once, then rest four hours after each claim.
        CorvaTest::TestBackendTimedEvents::Event freeCoins;
        freeCoins.CooldownSeconds = 4 * 3600;
        CorvaTest::TestBackendTimedEvents timedEvents({{"free_coins", freeCoins}}, &wallet);
        CorvaTest::TestBackend backend(CorvaBackend::TransportOptionsOf(*arguments));
        game.Serve(backend);
        rewards.Serve(backend);
        ads.Serve(backend);
        timedEvents.Serve(backend);
        CorvaBackend::ApplyScripts(*arguments, backend, game);
        // Fault lines are printed also when quiet: a run is replayed from them.
        const std::shared_ptr<CorvaBackend::FaultSchedule> faults =
            CorvaBackend::ApplyFaults(*arguments, backend, [&printing](const std::string& line) {
                std::lock_guard lock(printing);
                std::cout << line << std::endl;
            });
        std::unique_ptr<CorvaBackend::AdminPort> admin;
        if (arguments->admin) {
            admin = std::make_unique<CorvaBackend::AdminPort>([&](const std::string& command) -> std::string {
                if (command == "store") return StoreLines(game, wallet, rewards) + "end\n";
                if (command == "video-rewards") return VideoRewardLines(ads) + "end\n";
                if (command == "faults off") {
                    if (faults) faults->Stop();
                    return "ok\n";
                }
                return "error: unknown command\n";
            });
        }

        // The intake's own authority, trusted by the client from the same file.
        std::unique_ptr<CorvaTest::TestPki> intakePki;
        std::unique_ptr<CorvaTest::LoopbackHttpServer> intake;
        if (arguments->intakeRecord) {
            intakePki = std::make_unique<CorvaTest::TestPki>();
            intake = std::make_unique<CorvaTest::LoopbackHttpServer>(
                intakePki->Server(CorvaTest::ServerCertificate::Valid));
            intake->SetFile("/", IntakeAnswer, 200, "application/json");
            intake->SetFile("/attribution", IntakeAnswer, 200, "application/json");
        }

        std::ofstream out(caFile, std::ios::binary | std::ios::trunc);
        out << backend.CaCertificatePem();
        if (intakePki != nullptr) out << intakePki->TrustedCaPem();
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
                      << "ca-certificate " << caFile.string() << "\n";
            if (intake != nullptr) std::cout << "intake " << intake->BaseUrl() << "/\n";
            if (admin != nullptr) std::cout << "admin " << admin->Port() << "\n";
            std::cout << std::flush;
        }

        int received = 0;
        sigwait(&stopSignals, &received);
        admin.reset();
        backend.SetFaultInjector(nullptr);
        backend.SetEventLog(nullptr);
        if (intake != nullptr) {
            intake->Stop();
            WriteIntakeRecord(*intake, *arguments->intakeRecord);
        }
        for (const auto& [user, settings] : game.Settings()) {
            for (const auto& [key, value] : settings)
                std::cout << "setting " << user << " " << key << "=" << value << "\n";
        }
        std::cout << StoreLines(game, wallet, rewards);
        std::cout << std::flush;
        auto problems = backend.Problems();
        if (store != nullptr) {
            wallet.SetOnChange(nullptr);
            game.SetOnChange(nullptr);
            store->Save(game, wallet, roadPoints);
            for (const std::string& problem : store->Problems()) problems.push_back(problem);
        }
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
