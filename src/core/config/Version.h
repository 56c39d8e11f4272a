#pragma once

#include <compare>
#include <string>
#include <string_view>

namespace Orvex::Configuration {

// A version of two to four dot-separated non-negative integers: major,
// minor, build, revision. A component the text leaves out is -1, so it
// counts as lower than 0: 0.4 is lower than 0.4.0.
class Version {
public:
    // 0.0
    constexpr Version() noexcept = default;
    constexpr Version(int major, int minor, int build = -1, int revision = -1) noexcept
        : major_(major), minor_(minor), build_(build), revision_(revision) {}

    // Reads "1.0.2". Throws Platform::ArgumentException for text that is not
    // two to four dot-separated non-negative 32-bit integers (no signs, no
    // white space).
    [[nodiscard]] static Version Parse(std::string_view text);

    [[nodiscard]] constexpr int Major() const noexcept { return major_; }
    [[nodiscard]] constexpr int Minor() const noexcept { return minor_; }
    // -1 when absent.
    [[nodiscard]] constexpr int Build() const noexcept { return build_; }
    // -1 when absent.
    [[nodiscard]] constexpr int Revision() const noexcept { return revision_; }

    // The components that are present, joined by dots.
    [[nodiscard]] std::string ToString() const;

    // Component by component: major, minor, build, revision.
    friend constexpr auto operator<=>(const Version&, const Version&) noexcept = default;

private:
    int major_ = 0;
    int minor_ = 0;
    int build_ = -1;
    int revision_ = -1;
};

}  // namespace Orvex::Configuration
