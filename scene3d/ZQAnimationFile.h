#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/3d/Animation3D.h"

// The player's keyframe-animation file, "pack_animation": one packed map whose "nodes" list
// the animated nodes or bones by "name", each with "frames" of a "time" and any of
// "position", "rotation" (x, y, z, w) and "scale". A non-empty "version" marks the current
// format; without it (or empty) the file is in the older format, whose keys are relative to
// each node's first frame. Positions of clips that do not drive a skeleton are in script
// units and become scene units (x 50). In a map, a key given twice takes its later value.

// Reads a whole file's bytes into `data` with the clip's length in seconds. False, with
// `why` saying what was wrong and `data` left empty, for anything that is not a sound file.
// The file is read in place: its nodes and frames are counted, and a clip beyond the
// limits of common/ZQLimits.h refused, before any key is made.
bool zqReadAnimationFile(const uint8_t* bytes, size_t size, bool skeletal, float duration,
                         cocos2d::Animation3DData& data, std::string& why);
