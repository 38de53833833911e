#pragma once

#include "model/ZQBaseAttributeModel.h"
#include "schema/ZQModelEntity.h"

// A reference to a 3D entity model of any entity class. Copies share the target.
ZQ_REFERENCE_ATTRIBUTE(ZQAttributeEntity, ZQBaseAttributeModel, ZQModelEntity);
