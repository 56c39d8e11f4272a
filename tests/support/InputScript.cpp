#include "support/InputScript.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace CorvaTest {

InputScript InputScript::Read(const std::filesystem::path& path) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error(path.string() + ": cannot be read");
    InputScript script;
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        const auto fail = [&](const std::string& what) {
            throw std::runtime_error(path.string() + ":" + std::to_string(number) + ": " + what);
        };
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        std::string frames, buttons;
        std::int32_t player = -1;
        if (!(fields >> frames)) continue;
        fields >> player >> buttons;
        const auto dash = frames.find('-');
        const std::int32_t first = std::stoi(frames.substr(0, dash));
        const std::int32_t last = dash == std::string::npos ? first : std::stoi(frames.substr(dash + 1));
        if (player != 0 && player != 1) fail("the player is not 0 or 1");
        if (first < 0 || first > last || buttons.empty()) fail("no keys, or an empty range");
        if (buttons == "use") {
            std::string product;
            if (!(fields >> product)) fail("a use without a product");
            script.Uses[first].push_back({player, product});
            continue;
        }
        for (std::int32_t frame = first; frame <= last; ++frame) {
            InputKey key(player, frame);
            for (const char button : buttons) {
                switch (button) {
                    case 'L':
                        key.Left = true;
                        break;
                    case 'R':
                        key.Right = true;
                        break;
                    case 'C':
                        key.ClearShot = true;
                        break;
                    case 'D':
                        key.DropShot = true;
                        break;
                    case 'S':
                        key.SmartShot = true;
                        break;
                    case 'J':
                        key.JumpShot = true;
                        break;
                    case 'A':
                        key.Ability = true;
                        break;
                    case '+':
                        break;
                    default:
                        fail(std::string("unknown key ") + button);
                }
            }
            script.Keys[frame].push_back(key);
        }
    }
    return script;
}

}  // namespace CorvaTest
