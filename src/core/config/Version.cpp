#include "core/config/Version.h"

#include <array>
#include <charconv>

#include "platform/util/Exceptions.h"

namespace Orvex::Configuration {

Version Version::Parse(std::string_view text) {
    const auto invalid = [&] {
        return Platform::ArgumentException("The version text \"" + std::string(text) +
                                           "\" is not two to four dot-separated non-negative integers.");
    };
    std::array<int, 4> components{-1, -1, -1, -1};
    std::size_t count = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = text.find('.', start);
        const std::string_view part =
            text.substr(start, dot == std::string_view::npos ? text.size() - start : dot - start);
        if (count == components.size() || part.empty()) throw invalid();
        for (char c : part) {
            if (c < '0' || c > '9') throw invalid();
        }
        int value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (error != std::errc() || end != part.data() + part.size()) throw invalid();
        components[count++] = value;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (count < 2) throw invalid();
    return Version(components[0], components[1], components[2], components[3]);
}

std::string Version::ToString() const {
    std::string text = std::to_string(major_) + "." + std::to_string(minor_);
    if (build_ >= 0) text += "." + std::to_string(build_);
    if (revision_ >= 0) text += "." + std::to_string(revision_);
    return text;
}

}  // namespace Orvex::Configuration
