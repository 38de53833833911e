#pragma once

#include "model/ZQBaseAttributeModel.h"
#include "schema/ZQModelObject.h"

// A reference to a placed 2D object of any object class (the two ends of a linker).
// Copies share the target.
ZQ_REFERENCE_ATTRIBUTE(ZQAttributeObject, ZQBaseAttributeModel, ZQModelObject);
