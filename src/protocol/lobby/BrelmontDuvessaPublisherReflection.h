#pragma once

#include <google/protobuf/descriptor.h>

namespace Brelmont::Duvessa::PublisherProto {

// The file descriptor of the game's publisher-side lobby extension
// ("brelmont_network_protocol_extensions/src/brelmont_duvessa_publisher.proto"),
// a schema that declares nothing. Having no message class, the file is reached
// only through this holder; calling it also links the file's registration into
// the program. Safe from any thread.
struct BrelmontDuvessaPublisherReflection {
    [[nodiscard]] static const google::protobuf::FileDescriptor& Descriptor();
};

}  // namespace Brelmont::Duvessa::PublisherProto
