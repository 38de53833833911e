#pragma once

#include "model/ZQBaseAttributeModel.h"
#include "schema/ZQModelAsset.h"

// A reference to an asset of any asset class (what a placed object places). Copies share
// the target: many objects place one asset.
ZQ_REFERENCE_ATTRIBUTE(ZQAttributeAsset, ZQBaseAttributeModel, ZQModelAsset);
