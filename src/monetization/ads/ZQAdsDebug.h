#pragma once

#include <string_view>

namespace Zq::Ads {

// The wrapper's diagnostics (wrong actions, policy changes, segment overflow,
// SDK callbacks). They are discarded: both calls write nothing.
class ZQAdsDebug {
public:
    ZQAdsDebug() = delete;
    static void Log(std::string_view) noexcept {}
    static void LogError(std::string_view) noexcept {}
};

}  // namespace Zq::Ads
