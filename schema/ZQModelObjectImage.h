#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelObject.h"

class ZQAttributeBool;
class ZQAttributeFloat;
class ZQAttributeSprite;
class ZQModelSpriteContainer;

// A picture placed on a UI screen or in a 2D world; every button starts as one. The
// picture follows the object's name: renaming the object renames the image sequence it
// shows. "Autohide" is in seconds, 0 or less for never; "Additive Blending" is read by the
// runtime through its attribute.
class ZQBaseModelObjectImage : public ZQModelObject {
public:
    explicit ZQBaseModelObjectImage(const std::string& name);
    ZQBaseModelObjectImage(const ZQBaseModelObjectImage& source);

    // The "Image" target.
    std::shared_ptr<ZQModelSpriteContainer> mainVisual() const override;
    // Refers "Image" to the container, reported.
    void setImage(const std::shared_ptr<ZQModelSpriteContainer>& container);
    // Read by the runtime every frame, so kept bound rather than looked up by name.
    float autohide() const;
    // Whether the runtime places the object at its stick-to-edge position.
    bool stickToEdge() const;
    void setStickToEdge(bool stick);

    void notifyAttributeChanged(ZQBaseAttribute* attribute, int kind) override;

protected:
    // Classes that rename "Image" keep reaching it through this member.
    ZQAttributeSprite* m_image = nullptr;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeBool* m_stickToEdge = nullptr;
    ZQAttributeFloat* m_autohide = nullptr;
};

class ZQModelObjectImage : public ZQBaseModelObjectImage {
    ZQ_MODEL_IDENTITY(ZQModelObjectImage, ZQBaseModelObjectImage)

public:
    explicit ZQModelObjectImage(const std::string& name) : ZQBaseModelObjectImage(name) {}
    ZQModelObjectImage(const ZQModelObjectImage& source) = default;
    static std::shared_ptr<ZQModelObjectImage> create(const std::string& name = "Image") {
        return zqMakeModel<ZQModelObjectImage>(name);
    }
};
