#include "platform/util/Browser.h"

#include <string>

#include "platform/log/Log.h"

namespace Platform {

namespace {
IBrowser* installed = nullptr;
}  // namespace

bool Browser::OpenURL(std::string_view url) {
    if (installed == nullptr) {
        Log::Warning("Browser: no browser to open " + std::string(url));
        return false;
    }
    return installed->OpenURL(url);
}

void Browser::SetCurrent(IBrowser* browser) noexcept { installed = browser; }

}  // namespace Platform
