#pragma once

#include "model/ZQBaseAttributeModel.h"
#include "schema/ZQModelKeyframeAnimation.h"

// A reference to a 3D keyframe animation file model (animation components).
ZQ_REFERENCE_ATTRIBUTE(ZQAttributeKeyframeAnimation, ZQBaseAttributeModel, ZQModelKeyframeAnimation);
