#pragma once
// A PNG's image data are one deflate stream, and the picture decoder grows its buffer to
// whatever the stream inflates to: a file of a few megabytes for a picture of 16 x 16
// pixels can inflate to gigabytes, and the decoder takes them all, and the seconds. The
// stream is inflated first into a small window, counting, and a file whose data inflate
// beyond what the rows of its header's picture hold is refused before it is decoded.
#include <cstddef>
#include <cstdint>

#include "common/ZQWorkCount.h"

namespace zq {

// False when the image data inflate beyond the picture's rows (with a little room for
// encoders that write a few bytes more). Bytes that are not a PNG, and data that do not
// inflate, pass: the decoder judges them. Call after zqPngChunksFitFile.
bool zqPngDataFitPicture(const std::uint8_t* data, std::size_t size);

// The bytes of image data that zqPngDataFitPicture has inflated, over the whole process.
ZQWorkCount& zqPngBytesInflated();

}  // namespace zq
