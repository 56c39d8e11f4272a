#pragma once

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <initializer_list>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "net/transport/Object.h"

namespace Orvex::Net {

// The message-kind members of one union (a oneof) of a generated message
// TUnion, by the class each member holds: how an outgoing message finds its
// place in a client union without reflection on the per-message path.
//
// A table is written by hand next to its schema and built once (a function's
// static); tests hold it against the schema's descriptor, so a member added
// to the schema and missing here is caught. It is immutable once built and
// safe from any thread.
template <class TUnion>
class UnionMembers {
public:
    // Copies `message` (of the member's class) into the member of `target`,
    // which makes it the union's case.
    using Setter = void (*)(TUnion& target, const google::protobuf::Message& message);

    struct Member {
        std::type_index type;
        int fieldNumber;
        const google::protobuf::Descriptor* descriptor;
        Setter set;
    };

    UnionMembers(std::initializer_list<Member> members) : members_(members) {
        for (const Member& member : members_) byType_.emplace(member.type, &member);
    }
    UnionMembers(const UnionMembers&) = delete;
    UnionMembers& operator=(const UnionMembers&) = delete;

    // The member holding exactly `type`, or null.
    [[nodiscard]] const Member* Find(std::type_index type) const {
        auto it = byType_.find(type);
        return it == byType_.end() ? nullptr : it->second;
    }
    [[nodiscard]] const std::vector<Member>& Members() const noexcept { return members_; }

private:
    std::vector<Member> members_;
    std::unordered_map<std::type_index, const Member*> byType_;
};

namespace Internal {

template <class TMutable>
struct MutableMemberTraits;
template <class TUnion, class TMember>
struct MutableMemberTraits<TMember* (TUnion::*)()> {
    using Union = TUnion;
    using Member = TMember;
};

}  // namespace Internal

// The table entry of the member whose generated mutable accessor is
// `Mutable` (&FromClient::mutable_ping) and whose field number is
// `fieldNumber`.
template <auto Mutable>
[[nodiscard]] auto UnionMember(int fieldNumber) {
    using Traits = Internal::MutableMemberTraits<decltype(Mutable)>;
    using Union = typename Traits::Union;
    using MemberType = typename Traits::Member;
    return typename UnionMembers<Union>::Member{
        typeid(MemberType), fieldNumber, MemberType::descriptor(),
        [](Union& target, const google::protobuf::Message& message) {
            (target.*Mutable)()->CopyFrom(static_cast<const MemberType&>(message));
        }};
}

// A member message of a received union as an object of its own, sharing
// ownership of the union (nothing is copied).
template <class TUnion, class TMember>
[[nodiscard]] Object MemberObject(const std::shared_ptr<const TUnion>& owner, const TMember& member) {
    return Object(std::shared_ptr<const TMember>(owner, &member));
}

}  // namespace Orvex::Net
