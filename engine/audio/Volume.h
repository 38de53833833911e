#pragma once

namespace cocos2d {
namespace audio {

// Volumes are 0..1; anything else, NaN included, is brought into that range.
inline float clampVolume(float volume)
{
    if (!(volume > 0.0f))
        return 0.0f;
    return volume < 1.0f ? volume : 1.0f;
}

} // namespace audio
} // namespace cocos2d
