#include "engine/base/UserDefaultFile.h"

#include <algorithm>
#include <array>

namespace cocos2d::userdefault {

namespace {

constexpr const char* kIndent = "  ";
// Entries are children of the root: one level of indent.
constexpr unsigned kEntryDepth = 1;

class ByteCounter final : public pugi::xml_writer {
public:
    void write(const void*, size_t size) override { bytes += size; }
    std::size_t bytes = 0;
};

}  // namespace

pugi::xml_node startDocument(pugi::xml_document& document) {
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    return document.append_child(kRoot);
}

void appendEntry(pugi::xml_node root, const std::string& key, const std::string& value) {
    pugi::xml_node node = root.append_child(kEntry);
    node.append_attribute("key") = key.c_str();
    node.append_attribute("value") = value.c_str();
}

void saveDocument(const pugi::xml_document& document, pugi::xml_writer& writer) {
    document.save(writer, kIndent, pugi::format_default, pugi::encoding_utf8);
}

namespace {

// What the document's save writes for one entry alone, at its depth among the root's children.
std::size_t printedEntryBytes(const std::string& key, const std::string& value) {
    pugi::xml_document document;
    pugi::xml_node root = startDocument(document);
    appendEntry(root, key, value);
    ByteCounter counter;
    root.first_child().print(counter, kIndent, pugi::format_default, pugi::encoding_utf8, kEntryDepth);
    return counter.bytes;
}

// The library writes each byte of an attribute as itself or as an escape, whatever stands
// around it: the bytes each one takes are learnt once from the library itself, so the count
// follows its escaping whatever its version does, and a set costs one pass over its text.
struct EntryCosts {
    std::size_t empty = 0;
    std::array<std::size_t, 256> perByte{};
    // What the cheapest byte other than zero takes.
    std::size_t cheapestByte = 0;
};

const EntryCosts& entryCosts() {
    static const EntryCosts costs = [] {
        EntryCosts learnt;
        learnt.empty = printedEntryBytes("", "");
        for (int byte = 1; byte < 256; ++byte)
            learnt.perByte[static_cast<std::size_t>(byte)] =
                printedEntryBytes("", std::string(1, static_cast<char>(byte))) - learnt.empty;
        learnt.cheapestByte = *std::min_element(learnt.perByte.begin() + 1, learnt.perByte.end());
        return learnt;
    }();
    return costs;
}

// An attribute holds its text up to the first zero byte, as the writer takes it.
std::size_t attributeBytes(const EntryCosts& costs, const std::string& text) {
    std::size_t bytes = 0;
    for (const char c : text) {
        if (c == '\0') break;
        bytes += costs.perByte[static_cast<unsigned char>(c)];
    }
    return bytes;
}

}  // namespace

std::size_t entryBytes(const std::string& key, const std::string& value) {
    const EntryCosts& costs = entryCosts();
    return costs.empty + attributeBytes(costs, key) + attributeBytes(costs, value);
}

std::size_t leastEntryBytes(const std::string& key, std::size_t valueBytes) {
    const EntryCosts& costs = entryCosts();
    return costs.empty + attributeBytes(costs, key) + valueBytes * costs.cheapestByte;
}

std::size_t frameBytes() {
    static const std::size_t bytes = [] {
        pugi::xml_document document;
        appendEntry(startDocument(document), "", "");
        ByteCounter counter;
        saveDocument(document, counter);
        return counter.bytes - entryCosts().empty;
    }();
    return bytes;
}

}  // namespace cocos2d::userdefault
