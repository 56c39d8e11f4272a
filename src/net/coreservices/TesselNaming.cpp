/*
 * Derives message names from protocol-buffer descriptors: the text sent as msg_type and the
 * qualified class name used as a registry key. Both start from ClassNamespace, and no state is
 * kept between calls.
 */
#include "net/coreservices/TesselNaming.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <vector>

#include "core/util/StringUtils.h"

namespace Orvex::Tessel {

std::string TesselNaming::ClassNamespace(const google::protobuf::Descriptor& descriptor) {
    return Core::StringUtils::ToNamespaceCase(descriptor.file()->package());
}

std::string TesselNaming::NamespaceText(const google::protobuf::Descriptor& descriptor) {
    return Core::StringUtils::ConvertNamespaceToSnakeCase(ClassNamespace(descriptor));
}

std::string TesselNaming::NamespaceText(const google::protobuf::Message& message) {
    return NamespaceText(*message.GetDescriptor());
}

std::string TesselNaming::MsgType(const google::protobuf::Descriptor& descriptor) {
    return NamespaceText(descriptor) + "." + descriptor.name();
}

std::string TesselNaming::MsgType(const google::protobuf::Message& message) {
    return MsgType(*message.GetDescriptor());
}

std::string TesselNaming::QualifiedClassName(const google::protobuf::Descriptor& descriptor) {
    std::vector<const google::protobuf::Descriptor*> enclosing;
    for (const auto* outer = descriptor.containing_type(); outer != nullptr;
         outer = outer->containing_type()) {
        // The walk runs from the innermost holder outward, so each one goes in front: Inner within
        // Mid within Outer ends in "Outer.Types.Mid.Types.Inner".
        enclosing.insert(enclosing.begin(), outer);
    }
    std::string name = ClassNamespace(descriptor);
    for (const auto* outer : enclosing) {
        // The full stop is added only after existing text, so a message without a package gets no
        // leading one.
        if (!name.empty()) name += ".";
        name += outer->name() + ".Types";
    }
    if (!name.empty()) name += ".";
    return name + descriptor.name();
}

}  // namespace Orvex::Tessel
