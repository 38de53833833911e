/*
 * Turns key texts into shared records and finds their ids in the installed key table. Constructors
 * intern the text under a mutex; lookUp then fills the record's cached id, which id() reuses until
 * the table generation changes. ZQKeyRef asks the table afresh when it holds plain text.
 */
#include "model/ZQKeyName.h"

#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "model/ZQPackKeys.h"

namespace {

// The one record of each text. Made on first use and never destroyed, so that key names
// held by statics stay valid to the end of the process.
class KeyNameTable {
public:
    static KeyNameTable& get() {
        static KeyNameTable* table = new KeyNameTable();
        return *table;
    }
    const ZQKeyName::Record* intern(std::string_view text) {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_records.find(text);
        if (it != m_records.end()) return it->second.get();
        auto record = std::make_unique<ZQKeyName::Record>(std::string(text), static_cast<uint32_t>(m_records.size()));
        const ZQKeyName::Record* made = record.get();
        // The map's key views the record's own heap-held text, since the caller's text may be gone
        // after the call.
        m_records.emplace(std::string_view(made->text), std::move(record));
        return made;
    }

private:
    std::mutex m_mutex;
    std::unordered_map<std::string_view, std::unique_ptr<ZQKeyName::Record>> m_records;
};

const ZQKeyName::Record* emptyRecord() {
    static const ZQKeyName::Record* record = KeyNameTable::get().intern({});
    return record;
}

}  // namespace

ZQKeyName::ZQKeyName() : m_record(emptyRecord()) {}

ZQKeyName::ZQKeyName(const std::string& text) : m_record(KeyNameTable::get().intern(text)) {}

ZQKeyName::ZQKeyName(const char* text) : m_record(KeyNameTable::get().intern(text ? text : "")) {}

int ZQKeyName::lookUp() const {
    const uint64_t generation = ZQPackKeys::generation();
    const int id = ZQPackKeys::getInstance().lookup(m_record->text);
    // The uint32_t cast keeps -1 out of the generation half: generation 2 with id -1 is stored as
    // 0x00000002FFFFFFFF.
    m_record->cachedId.store(generation << 32 | static_cast<uint32_t>(id), std::memory_order_relaxed);
    return id;
}

int ZQKeyRef::lookUpText() const {
    const ZQPackKeys& keys = ZQPackKeys::getInstance();
    return m_text ? keys.lookup(*m_text) : keys.lookup(m_chars ? m_chars : "");
}

// Even a key name goes by its text here: its cached id may be -1, which would bypass keyFor's
// throw.
int ZQKeyRef::writeId() const {
    const ZQPackKeys& keys = ZQPackKeys::getInstance();
    if (m_key) return keys.keyFor(m_key->text());
    return m_text ? keys.keyFor(*m_text) : keys.keyFor(m_chars ? m_chars : "");
}
