#pragma once

#include "scene3d/ZQComponent.h"

// Takes an entity that arrives on its entity input ("Object") and makes it a child of its
// own entity without moving it in the world: from then on it rides along with this
// component's entity, and stays its child after the component is gone. (Joints between
// bodies are the linker entity's, not this component's.)
//
// Nothing happens for a null entity, on the scene's own compound (no entity of its own),
// for this component's own entity, or for one of its ancestors (a node cannot hold its own
// ancestor).
class ZQComponentLinker : public ZQComponent {
public:
    void onEntity(ZQComponent* sender, ZQBaseAttribute* port, ZQEntityCc* entity) override;
};
