#pragma once

#include "model/ZQBaseAttributeModel.h"
#include "schema/ZQModelSound.h"

// A reference to a sound model (a button's click, a character's jump).
ZQ_REFERENCE_ATTRIBUTE(ZQAttributeSound, ZQBaseAttributeModel, ZQModelSound);
