#pragma once

#include "model/ZQBaseAttributeModel.h"
#include "schema/ZQModelEntityAsset.h"

// A reference to an entity asset (the ends of an entity linker). Copies share the target.
ZQ_REFERENCE_ATTRIBUTE(ZQAttributeEntityAsset, ZQBaseAttributeModel, ZQModelEntityAsset);
