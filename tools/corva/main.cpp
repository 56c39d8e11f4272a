// corva: the whole client headless on the real clock, against a backend
// (tools/corva-backend for a local run): the start-up chain to the main menu,
// one bot match played by pointer events on the match controls, its reward
// claim and results, back to the main menu, a clean quit. See WholeClient.h
// for the options, the output lines and the exit codes.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "WholeClient.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> words(argv + 1, argv + argc);
    if (words.size() == 1 && (words[0] == "--help" || words[0] == "-h")) {
        std::cout << Corvalis::Client::Usage;
        return 0;
    }
    std::string error;
    const auto options = Corvalis::Client::ParseClientOptions(words, error);
    if (!options) {
        std::cerr << "corva: " << error << "\n" << Corvalis::Client::Usage;
        return 2;
    }
    try {
        return Corvalis::Client::RunWholeClient(*options, std::cout, std::cerr);
    } catch (const std::exception& failure) {
        std::cerr << "corva: start-up failed: " << failure.what() << "\n";
        return 1;
    }
}
