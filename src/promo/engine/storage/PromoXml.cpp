/*
 * Writes promotion records as indented, namespaced XML through libxml2 and reads them back
 * strictly. On the way out, a writer opens the root element when constructed, the value calls add
 * elements under it, and Finish closes the document and hands over the bytes; text is filtered
 * first so that the parser will accept it again. On the way in, a document checks size, document
 * type, root name and namespace before elements give access to the tree, and a member cursor then
 * walks the children in their stored order. Elements only point into the tree the document owns,
 * so the document must outlive them. Failures on both sides surface as PromoRecordException.
 */
#include "promo/engine/storage/PromoXml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlwriter.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <mutex>

#include "core/util/Json.h"
#include "core/util/Unicode.h"

namespace Orvex::PromoSystem {

namespace {

const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }
// A null pointer, which libxml2 uses for absent text, becomes an empty view; building a
// string_view from null would be undefined.
std::string_view View(const xmlChar* text) {
    return text == nullptr ? std::string_view{} : std::string_view(reinterpret_cast<const char*>(text));
}

// Runs before any other libxml2 call on both the writing and the reading path. The once_flag makes
// the parser's global setup happen a single time even when several threads handle records at once.
void InitializeLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

// The four characters XML itself counts as white space, independent of the locale. A form feed or
// vertical tab does not count.
bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The result points into the argument, so it must not outlive that string.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsXmlSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsXmlSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool IsBlank(std::string_view text) { return std::all_of(text.begin(), text.end(), IsXmlSpace); }

// The characters an XML 1.0 document can hold: tab, line feed, carriage
// return and every code point from U+0020 up, less the surrogates, U+FFFE and
// U+FFFF.
bool IsXmlChar(char32_t c) {
    if (c == 0x9 || c == 0xA || c == 0xD) return true;
    if (c < 0x20) return false;
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    if (c == 0xFFFE || c == 0xFFFF) return false;
    return c <= 0x10FFFF;
}

// `text` as a record can hold it: what XML 1.0 cannot hold (control
// characters, a NUL, a lone surrogate, bytes that are no UTF-8) is left out,
// so that the record always reads back, with the rest of its text as written.
std::string XmlText(std::string_view text) {
    // The first pass only looks for a character to leave out, so clean text is copied once as a
    // whole. Example: the letter a, the control character 1 and the letter b stop this pass at
    // offset 1; the second pass skips the control character and the result is "ab".
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        if (!IsXmlChar(Core::Unicode::DecodeUtf8(text, pos))) {
            // DecodeUtf8 has already moved past the rejected character. Without stepping back, a
            // bad character at the very end would leave pos equal to the size and the text would
            // be returned unfiltered.
            pos = start;
            break;
        }
    }
    if (pos == text.size()) return std::string(text);
    std::string kept(text.substr(0, pos));
    while (pos < text.size()) {
        const std::size_t start = pos;
        if (IsXmlChar(Core::Unicode::DecodeUtf8(text, pos))) kept.append(text.substr(start, pos - start));
    }
    return kept;
}

// Not-a-number and the infinities get the spellings that PromoXmlElement::Float matches by name.
std::string FloatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    return Core::Json::RoundTripText(value);
}

}  // namespace

PromoXmlWriter::PromoXmlWriter(const char* rootName, const char* defaultNamespace, const char* rootType) {
    InitializeLibrary();
    buffer_ = xmlBufferCreate();
    if (buffer_ == nullptr) throw PromoRecordException("promotion record: out of memory");
    writer_ = xmlNewTextWriterMemory(buffer_, 0);
    if (writer_ == nullptr) {
        xmlBufferFree(buffer_);
        throw PromoRecordException("promotion record: out of memory");
    }
    Check(xmlTextWriterSetIndent(writer_, 1));
    Check(xmlTextWriterSetIndentString(writer_, X("  ")));
    Check(xmlTextWriterStartDocument(writer_, "1.0", "UTF-8", nullptr));
    // The root stays open for the members that follow; Finish closes it. Attributes must come
    // directly after the start of their element, because libxml2 refuses them once content has
    // been written.
    Check(xmlTextWriterStartElement(writer_, X(rootName)));
    Check(xmlTextWriterWriteAttribute(writer_, X("xmlns"), X(defaultNamespace)));
    // Declares the prefix i, on which the literal names "i:type" and "i:nil" in the other methods
    // rely. The reader looks these attributes up by namespace, not by prefix.
    Check(xmlTextWriterWriteAttribute(writer_, X("xmlns:i"), X(PromoXmlNames::InstanceNamespace)));
    if (rootType != nullptr) Check(xmlTextWriterWriteAttribute(writer_, X("i:type"), X(rootType)));
}

PromoXmlWriter::~PromoXmlWriter() {
    // The writer goes first: freeing it flushes pending output into the buffer, which must still
    // exist. After Finish it is already null and only the buffer is left to free.
    if (writer_ != nullptr) xmlFreeTextWriter(writer_);
    if (buffer_ != nullptr) xmlBufferFree(buffer_);
}

void PromoXmlWriter::Check(int status) const {
    if (status < 0) throw PromoRecordException("promotion record: the XML writer failed");
}

// Leaves the element open, so each call needs a matching End after its content.
void PromoXmlWriter::Begin(const char* name, const char* typeName) {
    Check(xmlTextWriterStartElement(writer_, X(name)));
    if (typeName != nullptr) Check(xmlTextWriterWriteAttribute(writer_, X("i:type"), X(typeName)));
}

void PromoXmlWriter::End() { Check(xmlTextWriterEndElement(writer_)); }

void PromoXmlWriter::Nil(const char* name) {
    Check(xmlTextWriterStartElement(writer_, X(name)));
    Check(xmlTextWriterWriteAttribute(writer_, X("i:nil"), X("true")));
    Check(xmlTextWriterEndElement(writer_));
}

void PromoXmlWriter::TextZ(const char* name, const char* text, const char* typeName) {
    Begin(name, typeName);
    // Empty text gives an element without content, which reads back as an empty string. That
    // differs from Nil, which marks the value as absent.
    if (*text != '\0') Check(xmlTextWriterWriteString(writer_, X(text)));
    Check(xmlTextWriterEndElement(writer_));
}

void PromoXmlWriter::Text(const char* name, const std::string& text, const char* typeName) {
    // XmlText drops any NUL, so passing the result as a C string cannot cut it short. The
    // temporary lives until TextZ returns.
    TextZ(name, XmlText(text).c_str(), typeName);
}

void PromoXmlWriter::Int(const char* name, std::int64_t value, const char* typeName) {
    // The longest value, -9223372036854775808, takes 20 characters; one byte of the array is held
    // back for the terminator, since to_chars writes none.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits - 1, value);
    *result.ptr = '\0';
    TextZ(name, digits, typeName);
}

void PromoXmlWriter::Bool(const char* name, bool value, const char* typeName) {
    TextZ(name, value ? "true" : "false", typeName);
}

void PromoXmlWriter::Float(const char* name, float value, const char* typeName) {
    TextZ(name, FloatText(value).c_str(), typeName);
}

void PromoXmlWriter::StringList(const char* name, const std::vector<std::string>& values) {
    Begin(name);
    for (const std::string& value : values) Text("string", value);
    End();
}

// Adds text straight into the element that is currently open, without one of its own.
void PromoXmlWriter::Content(const std::string& text) {
    Check(xmlTextWriterWriteString(writer_, X(XmlText(text).c_str())));
}

std::vector<std::uint8_t> PromoXmlWriter::Finish() {
    // Ends every element still open, the root included.
    Check(xmlTextWriterEndDocument(writer_));
    // Freeing the writer flushes what it still holds, so this has to precede reading the buffer.
    // Setting the pointer to null keeps the destructor from freeing it again, and no more values
    // can be written afterwards.
    xmlFreeTextWriter(writer_);
    writer_ = nullptr;
    const auto* content = xmlBufferContent(buffer_);
    const auto length = static_cast<std::size_t>(xmlBufferLength(buffer_));
    return std::vector<std::uint8_t>(content, content + length);
}

PromoXmlDocument::PromoXmlDocument(std::span<const std::uint8_t> bytes, std::string_view rootName,
                                   std::string_view defaultNamespace) {
    if (bytes.empty()) throw PromoRecordException("promotion record: empty");
    if (bytes.size() > PromoXmlLimits::MaxRecordBytes)
        throw PromoRecordException("promotion record: larger than " +
                                   std::to_string(PromoXmlLimits::MaxRecordBytes) + " bytes");
    // A document type declaration is where entities and external subsets come
    // from; no record has one. The parse options below keep libxml2 from
    // loading or substituting anything even so.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Searches the raw bytes, so the sequence is refused even inside a comment or CDATA section.
    // Record text that contains it still passes, because the writer escapes the opening angle
    // bracket.
    if (text.find("<!DOCTYPE") != std::string_view::npos)
        throw PromoRecordException("promotion record: a document type declaration is not allowed");
    InitializeLibrary();
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (context == nullptr) throw PromoRecordException("promotion record: out of memory");
    // XML_PARSE_NOENT and XML_PARSE_DTDLOAD must stay out of this set, as they switch on entity
    // substitution and the loading of external subsets.
    constexpr int Options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    doc_ = xmlCtxtReadMemory(context, text.data(), static_cast<int>(text.size()), nullptr, nullptr, Options);
    xmlFreeParserCtxt(context);
    if (doc_ == nullptr) throw PromoRecordException("promotion record: not well-formed XML");
    // Repeats the check on the parsed tree, which also covers encodings where the byte search
    // finds no match, such as UTF-16.
    if (doc_->intSubset != nullptr || doc_->extSubset != nullptr) {
        // The destructor does not run when a constructor throws, so the tree is freed by hand here
        // and in the root check below.
        xmlFreeDoc(doc_);
        throw PromoRecordException("promotion record: a document type declaration is not allowed");
    }
    root_ = xmlDocGetRootElement(doc_);
    const std::string_view ns = root_ != nullptr && root_->ns != nullptr ? View(root_->ns->href) : "";
    if (root_ == nullptr || View(root_->name) != rootName || ns != defaultNamespace) {
        xmlFreeDoc(doc_);
        throw PromoRecordException("promotion record: expected the root " + std::string(rootName) + " in " +
                                   std::string(defaultNamespace));
    }
}

PromoXmlDocument::~PromoXmlDocument() { xmlFreeDoc(doc_); }

// The depth is checked as each element is made, so a walk down the tree stops at the cap before
// recursing further.
PromoXmlElement::PromoXmlElement(const _xmlNode* node, int depth) : node_(node), depth_(depth) {
    if (depth > PromoXmlLimits::MaxElementDepth) Fail("nested deeper than the cap");
}

std::string_view PromoXmlElement::Name() const { return View(node_->name); }

void PromoXmlElement::Fail(const std::string& what) const {
    throw PromoRecordException("promotion record: " + std::string(Name()) + ": " + what);
}

bool PromoXmlElement::IsNil() const {
    xmlChar* value = xmlGetNsProp(node_, X("nil"), X(PromoXmlNames::InstanceNamespace));
    if (value == nullptr) return false;
    // The view points into value, so both flags are worked out before the xmlFree, and Fail comes
    // after it because it throws.
    const std::string_view text = Trim(View(value));
    const bool nil = text == "true" || text == "1";
    const bool known = nil || text == "false" || text == "0";
    xmlFree(value);
    if (!known) Fail("i:nil is neither true nor false");
    return nil;
}

std::optional<std::string> PromoXmlElement::TypeName() const {
    xmlChar* value = xmlGetNsProp(node_, X("type"), X(PromoXmlNames::InstanceNamespace));
    if (value == nullptr) return std::nullopt;
    std::string name(Trim(View(value)));
    xmlFree(value);
    return name;
}

// A missing i:type is accepted, as the declared type then applies. The comparison is on the
// literal text, so a prefixed name does not equal the plain one.
void PromoXmlElement::ExpectType(std::string_view declared) const {
    if (auto type = TypeName(); type && *type != declared)
        Fail("the type " + *type + " does not fit the member's type " + std::string(declared));
}

std::string PromoXmlElement::Text() const {
    std::string text;
    // Text may arrive in several nodes, split by comments or CDATA sections, and is joined: "ab",
    // a comment and "cd" read as "abcd". White space is kept; callers that want it gone trim it
    // themselves.
    for (const xmlNode* child = node_->children; child != nullptr; child = child->next) {
        switch (child->type) {
            case XML_TEXT_NODE:
            case XML_CDATA_SECTION_NODE:
                text += View(child->content);
                break;
            case XML_COMMENT_NODE:
            case XML_PI_NODE:
                break;
            case XML_ENTITY_REF_NODE:
                Fail("an entity reference is not allowed");
            default:
                Fail("a text member holds elements");
        }
        if (text.size() > PromoXmlLimits::MaxRecordBytes) Fail("text over the cap");
    }
    return text;
}

std::int64_t PromoXmlElement::Int(std::int64_t min, std::int64_t max) const {
    const std::string text = Text();
    const std::string_view digits = Trim(text);
    std::int64_t value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole trimmed text must be one number within the bounds: " 42 " gives 42, while "42x",
    // "+42" and an empty element are refused. Through Int32, 3000000000 parses but fails against
    // the maximum of 2147483647.
    if (digits.empty() || result.ec != std::errc{} || result.ptr != digits.data() + digits.size() ||
        value < min || value > max) {
        // Quotes at most 32 characters, so an oversized value cannot swell the message.
        Fail("not an integer in range: " + std::string(digits.substr(0, 32)));
    }
    return value;
}

std::int32_t PromoXmlElement::Int32() const {
    return static_cast<std::int32_t>(
        Int(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::int64_t PromoXmlElement::Int64() const {
    return Int(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
}

bool PromoXmlElement::Bool() const {
    const std::string text = Text();
    const std::string_view value = Trim(text);
    if (value == "true" || value == "1") return true;
    if (value == "false" || value == "0") return false;
    Fail("not a boolean");
}

float PromoXmlElement::Float() const {
    const std::string text = Text();
    const std::string_view value = Trim(text);
    if (value == "INF") return std::numeric_limits<float>::infinity();
    if (value == "-INF") return -std::numeric_limits<float>::infinity();
    if (value == "NaN") return std::numeric_limits<float>::quiet_NaN();
    float result = 0;
    const auto parsed = std::from_chars(value.data(), value.data() + value.size(), result);
    // Trailing characters and values beyond the range of float, such as 1e50, are refused rather
    // than rounded to infinity.
    if (value.empty() || parsed.ec != std::errc{} || parsed.ptr != value.data() + value.size())
        Fail("not a number");
    return result;
}

std::vector<PromoXmlElement> PromoXmlElement::Children() const {
    std::vector<PromoXmlElement> children;
    for (const xmlNode* child = node_->children; child != nullptr; child = child->next) {
        switch (child->type) {
            case XML_ELEMENT_NODE:
                if (children.size() >= PromoXmlLimits::MaxListItems) Fail("more items than the cap");
                // Each child must share its parent's namespace. Since the document has already
                // checked the root's, this holds for every level reached through Children.
                if (child->ns == nullptr || child->ns->href == nullptr ||
                    View(child->ns->href) != View(node_->ns != nullptr ? node_->ns->href : nullptr)) {
                    Fail("an element outside the record's namespace");
                }
                children.emplace_back(child, depth_ + 1);
                break;
            case XML_TEXT_NODE:
            case XML_CDATA_SECTION_NODE:
                // The writer's indentation comes back as blank text nodes between the elements;
                // these are skipped, and other text is refused.
                if (!IsBlank(View(child->content))) Fail("text among the members");
                break;
            case XML_COMMENT_NODE:
            case XML_PI_NODE:
                break;
            case XML_ENTITY_REF_NODE:
                Fail("an entity reference is not allowed");
            default:
                Fail("an unexpected node");
        }
    }
    return children;
}

std::vector<PromoXmlElement> PromoXmlElement::Items(std::string_view itemName) const {
    std::vector<PromoXmlElement> items = Children();
    for (const PromoXmlElement& item : items) {
        if (item.Name() != itemName) item.Fail("expected an item " + std::string(itemName));
    }
    return items;
}

std::vector<std::string> PromoXmlElement::StringItems() const {
    std::vector<std::string> values;
    for (const PromoXmlElement& item : Items("string")) {
        item.ExpectType("string");
        // A nil item becomes an empty string, so the list keeps its length and positions but no
        // longer tells nil from empty.
        values.push_back(item.IsNil() ? std::string() : item.Text());
    }
    return values;
}

PromoXmlMembers::PromoXmlMembers(const PromoXmlElement& record)
    : record_(record), children_(record.Children()) {}

std::optional<PromoXmlElement> PromoXmlMembers::Next(std::string_view name) {
    // The cursor moves only on a match, so an absent member yields nothing and costs nothing. With
    // children A and C, asking for A, B, C returns A, nothing, C. Callers must ask in stored
    // order: asking for C first finds nothing, and C is then left over.
    if (next_ < children_.size() && children_[next_].Name() == name) return children_[next_++];
    return std::nullopt;
}

// Call after the last Next. Whatever the cursor has not passed was unknown, repeated or out of
// order, and the record is refused instead of being read in part.
void PromoXmlMembers::End() const {
    if (next_ < children_.size())
        record_.Fail("unknown, repeated or misplaced member " + std::string(children_[next_].Name()));
}

}  // namespace Orvex::PromoSystem
