#pragma once

#include <memory>

#include <js/TypeDecls.h>

#include "scene3d/ZQJsClassId.h"

class ZQModel;

// Scripts see models through fresh wrappers ("AnimationModel", "Mesh Model", "Asset
// Model", "SpriteModel", "SoundModel", "EntityModel", "Keyframe Animation Model"). A
// wrapper holds a weak reference: a model made at run time can go while a script keeps
// its wrapper, which then names no model.

// Null when the class holds no model reference or the object cannot be made.
JSObject* zqJsNewModelWrapper(JSContext* cx, ZQJsClassId id, const std::shared_ptr<ZQModel>& model);
// The wrapper's model; empty for a model that is gone and for an object that is no model
// wrapper.
std::shared_ptr<ZQModel> zqJsModelOf(JSObject* object);
