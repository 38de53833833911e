#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "model/ZQPackKeys.h"

// A key name of the packed data: an attribute's display name, or a fixed key such as
// "overridden" or "value". Each distinct text is held once per process, so a key name is
// one pointer: copies cost nothing, equal names are one record, and the record keeps the
// name's key id, looked up once per installed key table (ZQPackKeys) rather than hashed
// on every read. Names live for the rest of the process.
class ZQKeyName {
public:
    ZQKeyName();  // the empty name
    ZQKeyName(const std::string& text);
    ZQKeyName(const char* text);

    const std::string& text() const { return m_record->text; }
    // The id for reading (ZQPackKeys::lookup): -1 when the key table has none.
    int id() const {
        const uint64_t cached = m_record->cachedId.load(std::memory_order_relaxed);
        if (cached >> 32 == ZQPackKeys::generation()) return static_cast<int>(static_cast<uint32_t>(cached));
        return lookUp();
    }

    bool operator==(const ZQKeyName& other) const { return m_record == other.m_record; }
    bool operator!=(const ZQKeyName& other) const { return m_record != other.m_record; }

    // A small number of its own per name, counted from 0: a key for tables indexed by name.
    uint32_t index() const { return m_record->index; }

    struct Record {
        Record(std::string name, uint32_t number) : text(std::move(name)), index(number) {}
        const std::string text;
        const uint32_t index;
        // The key table generation the id was looked up under (high half) and the id (low).
        mutable std::atomic<uint64_t> cachedId{0};
    };

private:
    int lookUp() const;

    const Record* m_record;
};

// A key as the pack context's reads and writes take it: a key name, whose id is cached,
// or any text, looked up in the key table at each use. Made implicitly from either; it
// refers to its argument and lives only for the call it is passed to.
class ZQKeyRef {
public:
    ZQKeyRef(const ZQKeyName& key) : m_key(&key) {}
    ZQKeyRef(const std::string& text) : m_text(&text) {}
    ZQKeyRef(const char* text) : m_chars(text) {}

    // ZQPackKeys::lookup: the id for reading, or -1.
    int readId() const { return m_key ? m_key->id() : lookUpText(); }
    // ZQPackKeys::keyFor: the id for writing; a name the table lacks is logged and throws.
    int writeId() const;

private:
    int lookUpText() const;

    const ZQKeyName* m_key = nullptr;
    const std::string* m_text = nullptr;
    const char* m_chars = nullptr;
};
