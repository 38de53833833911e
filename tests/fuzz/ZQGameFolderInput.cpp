/*
 * Cuts one flat input into the files of a game folder and joins such files back into an input.
 */
#include "tests/fuzz/ZQGameFolderInput.h"

#include <algorithm>

ZQGameWriter::Files zqSplitGameFolderInput(const ZQGameWriter::Files& game, const std::uint8_t* data,
                                           std::size_t size) {
    ZQGameWriter::Files files;
    std::size_t at = 0;
    for (const ZQGameWriter::File& file : game) {
        // The position never passes the size, so this cannot wrap; a cut-off length field ends the
        // split.
        if (size - at < 3) break;
        // Lowest byte first: bytes 2, 1, 0 give 2 + 256 = 258.
        std::size_t length = data[at] | (data[at + 1] << 8) | (static_cast<std::size_t>(data[at + 2]) << 16);
        at += 3;
        length = std::min(length, size - at);
        files.push_back({file.name, std::vector<unsigned char>(data + at, data + at + length)});
        at += length;
    }
    return files;
}

// Names are not written, so files must follow the sample game's order.
std::vector<std::uint8_t> zqJoinGameFolderInput(const ZQGameWriter::Files& files) {
    std::vector<std::uint8_t> input;
    for (const ZQGameWriter::File& file : files) {
        const std::size_t length = file.bytes.size();
        for (int i = 0; i < 3; ++i) input.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
        input.insert(input.end(), file.bytes.begin(), file.bytes.end());
    }
    return input;
}
