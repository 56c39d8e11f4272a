#include "protocol/lobby/BrelmontDuvessaPublisherReflection.h"

#include "brelmont_network_protocol_extensions/src/brelmont_duvessa_publisher.pb.h"

namespace Brelmont::Duvessa::PublisherProto {

const google::protobuf::FileDescriptor& BrelmontDuvessaPublisherReflection::Descriptor() {
    // protoc's table of the file: naming it keeps the generated object, whose
    // start-up code registers the file, in the link.
    const auto& table =
        descriptor_table_brelmont_5fnetwork_5fprotocol_5fextensions_2fsrc_2fbrelmont_5fduvessa_5fpublisher_2eproto;
    return *google::protobuf::DescriptorPool::generated_pool()->FindFileByName(table.filename);
}

}  // namespace Brelmont::Duvessa::PublisherProto
