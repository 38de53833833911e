#pragma once

// Owner keys of the sounds of 2D objects: owner 1 sounds pause, resume and stop with the
// game field; death sounds have a key of their own, so they play out when the field's
// sounds stop.
constexpr int kZQGeneralSoundOwner = 0;
constexpr int kZQFieldSoundOwner = 1;
constexpr int kZQDeathSoundOwner = 2;
