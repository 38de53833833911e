#pragma once

#include "model/ZQBaseAttributeModel.h"
#include "schema/ZQModelObjectAsset.h"

// A reference to a placed asset object of any such class (what an instance places again).
// Copies share the target.
ZQ_REFERENCE_ATTRIBUTE(ZQAttributeObjectAsset, ZQBaseAttributeModel, ZQModelObjectAsset);
