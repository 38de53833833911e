#pragma once

#include "model/ZQBaseAttributeEnum.h"

// The state of one edge of a 2D object frame; 0 is the default. What each value means
// belongs to the game field that reads it.
enum class ZQObjectFrameEdgeState : int {};

class ZQAttributeFrameEdgeState : public ZQBaseAttributeEnum<ZQObjectFrameEdgeState> {
    ZQ_ATTRIBUTE_IDENTITY(ZQAttributeFrameEdgeState)

public:
    ZQAttributeFrameEdgeState(const ZQKeyName& name, ZQModel* model) : ZQBaseAttributeEnum(name, model) {}
    ZQAttributeFrameEdgeState(const ZQKeyName& name, ZQModel* model, const ZQAttributeFrameEdgeState& source)
        : ZQBaseAttributeEnum(name, model, source) {}
};
