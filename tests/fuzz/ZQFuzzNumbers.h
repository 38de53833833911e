#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ZQModel;

// Every number that game data gives a list of models: the "value" and "variableValue" of
// each attribute (each axis of a point, size, rectangle or vector on its own) and each
// corner coordinate of a collision shape. A number is changed the way a data file sets it:
// the attribute is packed, the number replaced in its packed map and the map read back by
// the attribute, so no setter's clamping stands between the fuzzer and the world.
// Needs a key table holding every key the models pack (ZQGameWriter::build installs one).
class ZQFuzzNumbers {
public:
    // The places of the numbers of these models.
    explicit ZQFuzzNumbers(const std::vector<std::shared_ptr<ZQModel>>& models);

    size_t count() const { return m_places.size(); }
    // Sets number `index` modulo count() of models made by the same recipe as the ones the
    // places were taken from: a float from the four bytes, or an integer where the data
    // holds integers. A value the attribute refuses to read is left out.
    void set(const std::vector<std::shared_ptr<ZQModel>>& models, size_t index, uint32_t bits) const;
    // Which number that is: the model, the attribute (or corner) and the place in its value.
    std::string describe(const std::vector<std::shared_ptr<ZQModel>>& models, size_t index) const;

private:
    struct Place {
        size_t model;
        int attribute;  // -1: a shape corner
        bool spread;    // "variableValue" rather than "value"
        uint32_t leaf;  // the number within the value; a corner's point * 2 + axis
    };
    std::vector<Place> m_places;
};
