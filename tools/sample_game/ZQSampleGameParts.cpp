/*
 * Makes the building blocks of the sample's screens: pictures of one colour, images, labels,
 * buttons and scrolling bands. Every picture comes from Pictures::add, which enters a sprite in
 * the shared atlas and notes its frame name and colour as a swatch. Frames are all squares of
 * kFrameSide, so the helpers reach a wanted size by scaling. A button goes through dressButton,
 * which adds it and its label to the screen itself, while panels, labels and bands are returned
 * for the caller to add.
 */
#include "tools/sample_game/ZQSampleGameParts.h"

#include <stdexcept>

#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeSize.h"
#include "model/ZQAttributeString.h"
#include "schema/ZQAttributeSound.h"
#include "schema/ZQModelAtlas.h"
#include "schema/ZQAttributeSprite.h"
#include "schema/ZQModelFont.h"
#include "schema/ZQModelObjectBackground.h"
#include "schema/ZQModelObjectButton.h"
#include "schema/ZQModelObjectImage.h"
#include "schema/ZQModelObjectLabel.h"
#include "schema/ZQModelScreen.h"
#include "schema/ZQModelSound.h"
#include "schema/ZQModelSprite.h"
#include "schema/ZQModelSpriteContainer.h"
#include "tests/support/ZQWorldBuilder.h"

namespace zqsample {

Pictures::Pictures() : atlas(ZQModelAtlas::create("Sample Atlas")) {}

// The one sprite is a child of both the atlas and a new container; the container is what an image
// attribute is given. The swatch ties the sprite's frame name to the colour its pixels should
// have.
std::shared_ptr<ZQModelSpriteContainer> Pictures::add(const std::string& name, Color color) {
    auto sprite = ZQModelSprite::create(name);
    static_cast<ZQAttributeSize*>(sprite->attribute("Size"))->mutableValue() = cocos2d::Size(kFrameSide, kFrameSide);
    static_cast<ZQAttributeSize*>(sprite->attribute("SourceSize"))->mutableValue() = cocos2d::Size(kFrameSide, kFrameSide);
    atlas->addChild(sprite, true);
    auto container = ZQModelSpriteContainer::create(name);
    container->addChild(sprite, true);
    swatches.push_back({sprite->frameName(), color});
    return container;
}

// Throws both when the attribute is missing and when it is not a string, since the cast gives null
// in either case.
void setText(ZQModel& model, const std::string& name, const std::string& value) {
    auto* attribute = dynamic_cast<ZQAttributeString*>(model.attribute(name));
    if (!attribute) throw std::runtime_error("the sample game's " + name + " is missing");
    attribute->setValue(value, true);
}

// The scale counts on a picture of kFrameSide by kFrameSide, as Pictures::add makes them: a box
// two frame sides wide gets a horizontal scale of 2. A picture of another size would not fill its
// box.
void place(ZQModelObjectImage& object, const Box& box, int zDepth) {
    object.setStickToEdge(false);
    object.setPosition(cocos2d::Vec2(box.x, box.y));
    object.setScale(cocos2d::Vec2(box.width / kFrameSide, box.height / kFrameSide));
    object.setZDepth(zDepth);
}

std::shared_ptr<ZQModelObjectImage> panel(Pictures& pictures, const std::string& name, Color color, const Box& box,
                                          int zDepth) {
    auto image = ZQModelObjectImage::create(name);
    image->setImage(pictures.add(name, color));
    place(*image, box, zDepth);
    return image;
}

// The box is centred at (568, 320) and covers the whole 1136 x 640 design area. Depth 0 keeps it
// behind the buttons at 10 and their labels at 20.
std::shared_ptr<ZQModelObjectImage> background(Pictures& pictures, const std::string& name, Color color) {
    return panel(pictures, name, color, Box{kDesignWidth / 2, kDesignHeight / 2, kDesignWidth, kDesignHeight}, 0);
}

std::shared_ptr<ZQModelObjectLabel> label(const std::string& text, const ZQModelFont& font, float x, float y,
                                          float scale, int zDepth) {
    auto model = ZQModelObjectLabel::create(text);
    setText(*model, "Action", "kCustomVector");
    setText(*model, "Text", text);
    // The font is stored as its id in text form, so it must already have its final id; a later
    // change would not reach this label.
    setText(*model, "Font", std::to_string(font.id()));
    model->setPosition(cocos2d::Vec2(x, y));
    model->setScale(cocos2d::Vec2(scale, scale));
    model->setZDepth(zDepth);
    return model;
}

std::shared_ptr<ZQModelObjectButton> button(ZQModelScreen& screen, Pictures& pictures, const ZQModelFont& font,
                                            const ZQModelSound& click, const std::string& name,
                                            const std::string& text, const std::string& action, const Box& box,
                                            Color color) {
    auto model = ZQModelObjectButton::create(name);
    setText(*model, "Action", action);
    dressButton(screen, *model, pictures, font, click, text, box, color);
    return model;
}

// Works on a button made elsewhere, so other button types can share the look; the caller sets what
// the button does.
void dressButton(ZQModelScreen& screen, ZQModelObjectButton& model, Pictures& pictures, const ZQModelFont& font,
                 const ZQModelSound& click, const std::string& text, const Box& box, Color color) {
    model.setImage(pictures.add(model.name() + " Button", color));
    // The sound attribute refers to the shared sound model itself, so the sound has to be owned by
    // a shared pointer, as does the button added below.
    static_cast<ZQAttributeSound*>(model.attribute("Click Sound"))
        ->setValue(std::static_pointer_cast<ZQModelSound>(click.sharedFromThis()));
    place(model, box, 10);
    screen.addChild(model.sharedFromThis(), true);
    // The label is a sibling of the button, not its child, so moving the button later leaves the
    // text behind. An empty text gives a button with its picture only.
    if (!text.empty()) screen.addChild(label(text, font, box.x, box.y, 1.0f, 20), true);
}

std::shared_ptr<ZQModelScreen> screen(const std::string& name, const std::string& key) {
    auto model = ZQModelScreen::create(name);
    setText(*model, "Key", key);
    return model;
}

std::shared_ptr<ZQModelObjectBackground> backgroundBand(Pictures& pictures, const std::string& name, Color color,
                                                        float y, float speed, BandTile tile) {
    namespace world = zqtest::world;
    auto model = ZQModelObjectBackground::create(name);
    world::set<ZQAttributeSprite>(*model, "Image", pictures.add(name, color));
    world::set<ZQAttributeFloat>(*model, "Speed", speed);
    // The offset is scaled with the tile: one frame side makes a gap of a tile less a unit.
    world::set<ZQAttributeFloat>(*model, "Tiling Offset", kFrameSide);
    // The band is centred across the design width; only its height on the screen is the caller's
    // choice.
    model->setPosition(cocos2d::Vec2(kDesignWidth / 2.0f, y));
    model->setScale(cocos2d::Vec2(tile.width / kFrameSide, tile.height / kFrameSide));
    // Behind everything placed at depth 0 or above, the full-size background included.
    model->setZDepth(-10);
    return model;
}

}  // namespace zqsample
