#pragma once

#include "model/ZQBaseAttributeModel.h"
#include "schema/ZQModelSubScene.h"

// A reference to a sub-scene (what a sub-scene component shows). Copies share the target.
ZQ_REFERENCE_ATTRIBUTE(ZQAttributeSubScene, ZQBaseAttributeModel, ZQModelSubScene);
