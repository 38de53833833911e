#pragma once

#include "model/ZQKeyName.h"

// The fixed keys that the model core reads and writes in every map, made once each.
namespace zqkey {

#define ZQ_PACK_KEY(function, text)                 \
    inline const ZQKeyName& function() {            \
        static const ZQKeyName key(text);           \
        return key;                                 \
    }

ZQ_PACK_KEY(id, "id")
ZQ_PACK_KEY(className, "Class Name")
ZQ_PACK_KEY(children, "children")
ZQ_PACK_KEY(overridden, "overridden")
ZQ_PACK_KEY(value, "value")
ZQ_PACK_KEY(variableValue, "variableValue")
ZQ_PACK_KEY(isEmpty, "isEmpty")
ZQ_PACK_KEY(animations, "animations")
ZQ_PACK_KEY(enumValue, "enum")
ZQ_PACK_KEY(connectedModelId, "connectedModelId")
ZQ_PACK_KEY(attributeName, "attributeName")
ZQ_PACK_KEY(connectedModels, "connectedModels")
ZQ_PACK_KEY(connectedAttributes, "connectedAttributes")
ZQ_PACK_KEY(gradients, "gradients")
ZQ_PACK_KEY(position, "pos")
ZQ_PACK_KEY(color, "color")
ZQ_PACK_KEY(state, "state")
ZQ_PACK_KEY(animation, "animation")
ZQ_PACK_KEY(points, "points")
ZQ_PACK_KEY(preset, "preset")

#undef ZQ_PACK_KEY

// "isXEmpty", "isYEmpty", "isZEmpty" and "animationsX", "animationsY", "animationsZ".
const ZQKeyName& axisEmpty(int axis);
const ZQKeyName& axisAnimations(int axis);

}  // namespace zqkey
