#include "net/backend/ObjectExtention.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <vector>

#include "core/util/StringUtils.h"

namespace Orvex::Net {

std::string ObjectExtention::GetFullyQualified(const google::protobuf::Message& message) {
    const google::protobuf::Descriptor* descriptor = message.GetDescriptor();
    std::vector<const google::protobuf::Descriptor*> enclosing;
    for (const auto* outer = descriptor->containing_type(); outer != nullptr;
         outer = outer->containing_type()) {
        enclosing.insert(enclosing.begin(), outer);
    }
    std::string text = descriptor->file()->package();
    for (const auto* outer : enclosing) {
        if (!text.empty()) text += ".";
        text += Core::StringUtils::ConvertToSnakeCase(outer->name()) + ".types";
    }
    return text + "." + descriptor->name();
}

}  // namespace Orvex::Net
