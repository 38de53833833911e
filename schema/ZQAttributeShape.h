#pragma once

#include "model/ZQBaseAttributeModel.h"
#include "schema/ZQModelPolygon.h"

using ZQBaseAttributeShape = ZQBaseAttributeOwnedModel<ZQModelPolygon>;

// A reference to a collision outline (a polygon or a circle). A copied owner gets a
// polygon of its own, and the outline is registered and removed with the owner.
ZQ_REFERENCE_ATTRIBUTE(ZQAttributeShape, ZQBaseAttributeOwnedModel, ZQModelPolygon);
