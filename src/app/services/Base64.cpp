/*
 * Hands both directions to protobuf's string helpers; FromBase64 passes on the decoder's own
 * verdict on whether the text was valid.
 */
#include "app/services/Base64.h"

#include <google/protobuf/stubs/strutil.h>

namespace Corvalis::Services {

std::string ToBase64(const std::string& bytes) {
    std::string text;
    google::protobuf::Base64Escape(bytes, &text);
    return text;
}

bool FromBase64(const std::string& text, std::string& bytes) {
    return google::protobuf::Base64Unescape(text, &bytes);
}

}  // namespace Corvalis::Services
