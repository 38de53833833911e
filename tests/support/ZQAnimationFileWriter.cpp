/*
 * Turns a clip description of nodes and their frames into MessagePack bytes. The caller fills the
 * fields, or starts from moveAlongX, and then calls pack(), which walks nodes and frames in stored
 * order and leaves the description unchanged. MessagePack puts an element count in front of each
 * map and array, so the code works out each count before it writes the entries.
 */
#include "ZQAnimationFileWriter.h"

#include <msgpack.h>

namespace zq_animation_writer {

void packText(msgpack_packer& packer, const std::string& text) {
    msgpack_pack_str(&packer, text.size());
    msgpack_pack_str_body(&packer, text.data(), text.size());
}

void packFloats(msgpack_packer& packer, const std::vector<float>& values) {
    msgpack_pack_array(&packer, values.size());
    for (float v : values) msgpack_pack_float(&packer, v);
}

}  // namespace zq_animation_writer

ZQAnimationFileWriter ZQAnimationFileWriter::moveAlongX(const std::string& node, float seconds, float distance) {
    ZQAnimationFileWriter writer;
    writer.nodes = {{node, {{0.0f, std::vector<float>{0, 0, 0}, std::nullopt, std::nullopt},
                            {seconds, std::vector<float>{distance, 0, 0}, std::nullopt, std::nullopt}}}};
    return writer;
}

std::vector<uint8_t> ZQAnimationFileWriter::pack() const {
    msgpack_sbuffer buffer;
    msgpack_sbuffer_init(&buffer);
    msgpack_packer packer;
    msgpack_packer_init(&packer, &buffer, msgpack_sbuffer_write);
    // The count must match the keys that follow: two with a version, one without, when the map
    // holds just "nodes".
    msgpack_pack_map(&packer, version ? 2 : 1);
    if (version) {
        zq_animation_writer::packText(packer, "version");
        zq_animation_writer::packText(packer, *version);
    }
    zq_animation_writer::packText(packer, "nodes");
    msgpack_pack_array(&packer, nodes.size());
    for (const Node& node : nodes) {
        msgpack_pack_map(&packer, 2);
        zq_animation_writer::packText(packer, "name");
        zq_animation_writer::packText(packer, node.name);
        zq_animation_writer::packText(packer, "frames");
        msgpack_pack_array(&packer, node.frames.size());
        for (const Frame& frame : node.frames) {
            // Pointers into the frame, so no floats are copied. Counting and writing both walk
            // this table, which keeps the map header and the entries in step.
            const std::pair<const char*, const std::optional<std::vector<float>>*> parts[] = {
                {"position", &frame.position}, {"rotation", &frame.rotation}, {"scale", &frame.scale}};
            // Starts at one for "time", which is written even when the frame holds nothing else. A
            // frame from moveAlongX has just a position, so its count is 2.
            size_t count = 1;
            for (const auto& part : parts) count += part.second->has_value() ? 1 : 0;
            msgpack_pack_map(&packer, count);
            zq_animation_writer::packText(packer, "time");
            msgpack_pack_float(&packer, frame.time);
            for (const auto& [key, values] : parts) {
                if (!values->has_value()) continue;
                zq_animation_writer::packText(packer, key);
                zq_animation_writer::packFloats(packer, **values);
            }
        }
    }
    // The sbuffer owns its memory, so the bytes are copied out before it is destroyed.
    std::vector<uint8_t> bytes(buffer.data, buffer.data + buffer.size);
    msgpack_sbuffer_destroy(&buffer);
    return bytes;
}
