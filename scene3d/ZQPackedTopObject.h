#pragma once

#include <msgpack.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/ZQPackedReader.h"

// The first object of a packed file of the 3D scene (a mesh, a keyframe animation), or a
// refusal whose words say what is wrong with the bytes themselves: "the file is empty",
// "bytes that are not packed data", "nesting too deep", "a count larger than the file" (a
// length or count reaching past the last byte) or "no packed object" (a nil). The object
// lives in the reader's zone, which `reader` (made over the same bytes) keeps.
bool zqReadPackedTopObject(ZQPackedReader& reader, const uint8_t* bytes, size_t size, msgpack_object& object,
                           std::string& why);

// The same judgement of the first object made by walking its bytes, with nothing made for
// it: for readers of files too large to unpack whole, which then read the checked bytes in
// place (ZQPackedCursor), and for readers that bound the values they unpack (every key,
// value and element at any depth: each becomes an object of a few dozen bytes, from as
// little as one byte of the file). The words of a refusal are those above, or "more than
// <maxValues> packed values", said as soon as the walk counts one more.
bool zqCheckPackedTopObject(const uint8_t* bytes, size_t size, std::string& why,
                            size_t maxValues = static_cast<size_t>(-1));
