#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// libxml2's node and writer types, without its headers.
struct _xmlNode;
struct _xmlDoc;
struct _xmlTextWriter;
struct _xmlBuffer;

namespace Orvex::PromoSystem {

// The text conventions of the promotion records (element names, member order
// and typing are the records' own, see PromoRecords.h):
// - declaration `<?xml version="1.0" encoding="UTF-8"?>`, two-space indents;
// - the root element declares its type's namespace as the default namespace
//   and every element of the document is in it; the prefix "i" is bound to
//   the XML Schema instance namespace on the root;
// - an absent reference is `<Name i:nil="true"/>`; a member whose declared
//   type is a base class or a plain value names the concrete type as
//   `i:type="TriggerOnDate"`; a member may also name its own declared type.
struct PromoXmlNames {
    // Types with no namespace of their own (WaitingActions, WaitingAction).
    static constexpr const char* BaseNamespace = "urn:orvex:records";
    // Types of Orvex.PromoSystem.
    static constexpr const char* PromoNamespace = "urn:orvex:records:Orvex.PromoSystem";
    static constexpr const char* InstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";
};

// Caps on a stored record, checked before anything is built from it.
struct PromoXmlLimits {
    // Bytes of one record (an offer with every trigger is a few kilobytes).
    static constexpr std::size_t MaxRecordBytes = std::size_t{1} << 20;
    // Element nesting: a composite trigger adds three levels per child
    // level, and composites nest at most 32 deep.
    static constexpr int MaxElementDepth = 128;
    // Items of any one list.
    static constexpr std::size_t MaxListItems = 4096;
};

// A record that cannot be read: malformed, hostile (a DTD, an entity
// reference), over a cap, an unknown or misplaced member, or a type name the
// registry does not have or that does not fit the member.
class PromoRecordException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes one record with libxml2's text writer into memory. Failures of the
// writer throw PromoRecordException. A text leaves out what an XML 1.0
// document cannot hold (control characters other than tab, line feed and
// carriage return, NUL, lone surrogates, U+FFFE, U+FFFF, bytes that are no
// UTF-8), so that every record written reads back.
class PromoXmlWriter {
public:
    PromoXmlWriter(const char* rootName, const char* defaultNamespace, const char* rootType = nullptr);
    ~PromoXmlWriter();
    PromoXmlWriter(const PromoXmlWriter&) = delete;
    PromoXmlWriter& operator=(const PromoXmlWriter&) = delete;

    void Begin(const char* name, const char* typeName = nullptr);
    void End();
    void Nil(const char* name);
    void Text(const char* name, const std::string& text, const char* typeName = nullptr);
    void Int(const char* name, std::int64_t value, const char* typeName = nullptr);
    void Bool(const char* name, bool value, const char* typeName = nullptr);
    void Float(const char* name, float value, const char* typeName = nullptr);
    void StringList(const char* name, const std::vector<std::string>& values);
    // Text inside the open element (a record that is a plain value).
    void Content(const std::string& text);
    // Closes the document and hands over its bytes.
    [[nodiscard]] std::vector<std::uint8_t> Finish();

private:
    void Check(int status) const;
    void TextZ(const char* name, const char* text, const char* typeName);

    _xmlBuffer* buffer_ = nullptr;
    _xmlTextWriter* writer_ = nullptr;
};

// One parsed record. The parse loads no DTD, substitutes no entity and
// never touches the network; a document with a document type declaration or
// an entity reference is refused, as is one over MaxRecordBytes.
class PromoXmlDocument {
public:
    // Throws PromoRecordException. `rootName` and `defaultNamespace` must match.
    PromoXmlDocument(std::span<const std::uint8_t> bytes, std::string_view rootName,
                     std::string_view defaultNamespace);
    ~PromoXmlDocument();
    PromoXmlDocument(const PromoXmlDocument&) = delete;
    PromoXmlDocument& operator=(const PromoXmlDocument&) = delete;

    [[nodiscard]] const _xmlNode* Root() const noexcept { return root_; }

private:
    _xmlDoc* doc_ = nullptr;
    const _xmlNode* root_ = nullptr;
};

// An element of a parsed record and its depth below the root.
class PromoXmlElement {
public:
    PromoXmlElement(const _xmlNode* node, int depth);

    [[nodiscard]] std::string_view Name() const;
    [[nodiscard]] bool IsNil() const;
    // The i:type attribute, if any.
    [[nodiscard]] std::optional<std::string> TypeName() const;
    // Refuses a type attribute other than `declared`.
    void ExpectType(std::string_view declared) const;
    // The text content; element children are refused.
    [[nodiscard]] std::string Text() const;
    [[nodiscard]] std::int64_t Int(std::int64_t min, std::int64_t max) const;
    [[nodiscard]] std::int32_t Int32() const;
    [[nodiscard]] std::int64_t Int64() const;
    [[nodiscard]] bool Bool() const;
    [[nodiscard]] float Float() const;
    // The element children, in order; blank text between them is skipped,
    // other text refused. Refused past MaxElementDepth or MaxListItems.
    [[nodiscard]] std::vector<PromoXmlElement> Children() const;
    // The children, each named `itemName`.
    [[nodiscard]] std::vector<PromoXmlElement> Items(std::string_view itemName) const;
    [[nodiscard]] std::vector<std::string> StringItems() const;
    [[nodiscard]] int Depth() const noexcept { return depth_; }
    [[noreturn]] void Fail(const std::string& what) const;

private:
    const _xmlNode* node_;
    int depth_;
};

// Walks the members of a record element in their written order: each may be
// missing, none may be out of order, unknown or repeated.
class PromoXmlMembers {
public:
    explicit PromoXmlMembers(const PromoXmlElement& record);

    // The next member when it is named `name`.
    [[nodiscard]] std::optional<PromoXmlElement> Next(std::string_view name);
    // Refuses members left over.
    void End() const;

private:
    const PromoXmlElement& record_;
    std::vector<PromoXmlElement> children_;
    std::size_t next_ = 0;
};

}  // namespace Orvex::PromoSystem
