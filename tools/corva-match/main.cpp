// corva-match: plays one whole match headless from the bundled content,
// through the application's road (main menu, matchmaking, the match, its
// results), and prints every point, the final set scores, the application
// states entered and the outcome recorded for the match's reward. The same
// options give the same output byte for byte. Exits 1 when the match does
// not end within the frame limit (or its outcome is not recorded), 2 on bad
// options or content.
#include <charconv>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include "HeadlessRoad.h"

namespace {

constexpr const char* Usage =
    "usage: corva-match [--seed N] [--tier ID] [--bot-difficulty NAME] [--mode MODE]\n"
    "                   [--frame-limit N] [--content DIR] [--json]\n";

bool ParseInt(std::string_view text, std::int32_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    Corvalis::Tools::MatchOptions options;
    bool json = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const auto value = [&](std::string_view name) -> const char* {
            if (i + 1 >= argc) {
                std::cerr << "corva-match: " << name << " needs a value\n" << Usage;
                std::exit(2);
            }
            return argv[++i];
        };
        if (argument == "--json") {
            json = true;
        } else if (argument == "--seed" || argument == "--frame-limit") {
            std::int32_t number = 0;
            const char* text = value(argument);
            if (!ParseInt(text, number) || (argument == "--frame-limit" && number <= 0)) {
                std::cerr << "corva-match: bad number for " << argument << ": " << text << "\n";
                return 2;
            }
            (argument == "--seed" ? options.Seed : options.FrameLimit) = number;
        } else if (argument == "--tier") {
            options.Tier = value(argument);
        } else if (argument == "--bot-difficulty") {
            options.BotDifficulty = value(argument);
        } else if (argument == "--mode") {
            options.Mode = value(argument);
        } else if (argument == "--content") {
            options.ContentRoot = value(argument);
        } else if (argument == "--help" || argument == "-h") {
            std::cout << Usage;
            return 0;
        } else {
            std::cerr << "corva-match: unknown option " << argument << "\n" << Usage;
            return 2;
        }
    }
    try {
        const Corvalis::Tools::RoadResult result = Corvalis::Tools::PlayThroughRoad(options);
        std::cout << (json ? Corvalis::Tools::FormatJson(result) : Corvalis::Tools::FormatText(result));
        std::cout.flush();
        return result.Match.Ended && !result.Outcome.empty() ? 0 : 1;
    } catch (const std::exception& failure) {
        std::cerr << "corva-match: " << failure.what() << "\n";
        return 2;
    }
}
