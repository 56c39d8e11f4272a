/*
 * Passes each address on as it is to one borrowed browser pointer; while that is null, the address
 * is logged and the call returns false.
 */
#include "platform/util/Browser.h"

#include <string>

#include "platform/log/Log.h"

namespace Platform {

namespace {
IBrowser* installedBrowser = nullptr;
}  // namespace

bool Browser::OpenURL(std::string_view url) {
    if (installedBrowser == nullptr) {
        Log::Warning("Browser: no browser to open " + std::string(url));
        return false;
    }
    return installedBrowser->OpenURL(url);
}

void Browser::SetCurrent(IBrowser* browser) noexcept { installedBrowser = browser; }

}  // namespace Platform
