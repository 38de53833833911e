#pragma once

#include <cstddef>
#include <string>

#include <pugixml.hpp>

namespace cocos2d::userdefault {

// The layout of the store's file, UserDefault.xml: an XML declaration, the root element
// and one empty element per entry, its key and value as attributes, one entry a line.
// Whatever writes the file, or counts the bytes it will take, goes through here, so that
// the count is the writer's own.

constexpr const char* kRoot = "userDefaultRoot";
constexpr const char* kEntry = "entry";

// Starts a document as the file holds it; the root, to which entries are appended.
pugi::xml_node startDocument(pugi::xml_document& document);
void appendEntry(pugi::xml_node root, const std::string& key, const std::string& value);
// Saves the document as the file holds it.
void saveDocument(const pugi::xml_document& document, pugi::xml_writer& writer);

// The bytes one entry takes in the file, markup and escapes included.
std::size_t entryBytes(const std::string& key, const std::string& value);
// The fewest bytes an entry can take whose value has `valueBytes` bytes, none of them zero:
// each at the cost of the cheapest, so that a value too long for the file is known by its
// length alone.
std::size_t leastEntryBytes(const std::string& key, std::size_t valueBytes);
// The bytes of the file around its entries (declaration and root). The file of a store
// with entries is this plus its entries' bytes; an empty store's file is smaller.
std::size_t frameBytes();

}  // namespace cocos2d::userdefault
