#pragma once

#include <memory>

#include "scene3d/ZQComponent.h"

class ZQModel;

// The runtime component of a component model, chosen by the model's exact class; null for
// a model of no listed class (and for a script that fails to build). The caller owns the
// component, which already holds its model. ZQComponent::createFromModel builds with it.
ZQComponent* zqMakeComponent(const std::shared_ptr<ZQModel>& model);

// How the script component is made: the script host, above, installs it as a program
// loads. Without it a script component model yields no component.
void zqSetScriptComponentMaker(ZQComponent::Maker maker);
