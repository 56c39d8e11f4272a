// The user setting "in_game_notifications" as it comes back from the server,
// through the badge flags' reader and back to text: a read text is written
// out, read again and must give the same kinds (no kind twice), and a text
// above the reader's cap reads as unreadable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "accounts/badges/ServerInGameNotificationData.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool silenced = (CorvaFuzz::SilenceLog(), true);
    (void)silenced;
    namespace B = Orvex::InGameNotifications;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<B::ServerInGameNotificationData> read =
        B::ServerInGameNotificationData::FromStoredText(text);
    if (size > B::MaxServerNotificationsTextBytes && read.has_value()) std::abort();
    if (!read) return 0;
    for (std::size_t i = 0; i < read->Ids.size(); ++i) {
        for (std::size_t j = i + 1; j < read->Ids.size(); ++j) {
            if (read->Ids[i] == read->Ids[j]) std::abort();
        }
    }
    const std::optional<B::ServerInGameNotificationData> again =
        B::ServerInGameNotificationData::FromStoredText(read->ToJsonText());
    if (!again || again->Ids != read->Ids) std::abort();
    return 0;
}
