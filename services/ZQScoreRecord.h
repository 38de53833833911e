#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>

// One score counter of a world: the value of the running game, the best and the
// accumulated value, and a checkpoint copy of the same kind. Distance counts in float,
// points and coins in 32-bit integers.
//
// Text form (`write`): best, total, then " 1 " and the checkpoint copy's current, best and
// total, or " 0" when there is no copy. The running value itself is never saved.
template <class T>
class ZQScoreRecord {
public:
    ZQScoreRecord() = default;
    ZQScoreRecord(const ZQScoreRecord& source)
        : current(source.current),
          best(source.best),
          total(source.total),
          snapshot(source.snapshot ? std::make_unique<ZQScoreRecord>(*source.snapshot) : nullptr) {}
    ZQScoreRecord& operator=(const ZQScoreRecord& source) {
        if (this != &source) *this = ZQScoreRecord(source);
        return *this;
    }
    ZQScoreRecord(ZQScoreRecord&&) noexcept = default;
    ZQScoreRecord& operator=(ZQScoreRecord&&) noexcept = default;

    // The checkpoint copy, made with every value 0 when there is none yet.
    ZQScoreRecord& snapshotRecord() {
        if (!snapshot) snapshot = std::make_unique<ZQScoreRecord>();
        return *snapshot;
    }

    void write(std::string& out) const {
        out += formatNumber(best) + ' ' + formatNumber(total);
        if (!snapshot) {
            out += " 0";
            return;
        }
        out += " 1 " + formatNumber(snapshot->current) + ' ' + formatNumber(snapshot->best) + ' ' +
               formatNumber(snapshot->total);
    }

    // Reads the text form from `in`; `current` becomes 0. Once a field fails, it and every
    // later field read as 0 and the flag as "no copy". False when any field failed.
    bool read(std::istream& in) {
        current = best = total = 0;
        in >> best >> total;
        bool hasSnapshot = false;
        in >> hasSnapshot;
        if (in && hasSnapshot) {
            ZQScoreRecord& copy = snapshotRecord();
            in >> copy.current >> copy.best >> copy.total;
        } else {
            snapshot.reset();
        }
        return static_cast<bool>(in);
    }

    // Floats in the general notation with 8 significant digits; integers in decimal.
    static std::string formatNumber(T value);

    T current = 0;
    T best = 0;
    T total = 0;
    std::unique_ptr<ZQScoreRecord> snapshot;
};

template <>
std::string ZQScoreRecord<float>::formatNumber(float value);
template <>
std::string ZQScoreRecord<int32_t>::formatNumber(int32_t value);
