#pragma once

#include <msgpack.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/3d/Animation3D.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"

// The player's keyframe-animation file, "pack_animation": one packed map whose "nodes" list
// the animated nodes or bones by "name", each with "frames" of a "time" and any of
// "position", "rotation" (x, y, z, w) and "scale". A non-empty "version" marks the current
// format; without it (or empty) the file is in the older format, whose keys are relative to
// each node's first frame. Positions of clips that do not drive a skeleton are in script
// units and become scene units (x 50).

using ZQAnimationTopMap = std::unordered_map<std::string, msgpack_object>;

// Converters of one packed value; each throws msgpack's type error on a wrong type or count.
cocos2d::Vec3 msgpackToVec3(const msgpack_object& object);
cocos2d::Quaternion msgpackToQuaternion(const msgpack_object& object);
std::vector<msgpack_object> msgpackToObjectArray(const msgpack_object& object);

// Append the keys of the top map's "nodes" to `data`; false only when "nodes" is absent,
// every other fault throws.
bool readAnimationNodes(const ZQAnimationTopMap& top, bool skeletal, cocos2d::Animation3DData& data);
bool readLegacyAnimationNodes(const ZQAnimationTopMap& top, bool skeletal, cocos2d::Animation3DData& data);

// Reads a whole file's bytes into `data` with the clip's length in seconds. False, with
// `why` saying what was wrong and `data` left empty, for anything that is not a sound file.
bool zqReadAnimationFile(const uint8_t* bytes, size_t size, bool skeletal, float duration,
                         cocos2d::Animation3DData& data, std::string& why);
