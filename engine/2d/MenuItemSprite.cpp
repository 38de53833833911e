/*
 * Shows one of three child nodes according to the item's state. The image setters go through
 * replaceImage, which swaps the child, and each change of image or state ends in
 * updateImagesVisibility, which picks the one to show. The base class keeps the selected and
 * enabled flags, so the overrides call it first and refresh after.
 */
#include "engine/2d/MenuItemSprite.h"

namespace cocos2d {

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, Node* disabledImage) {
    return create(normalImage, selectedImage, disabledImage, nullptr);
}

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, const Callback& callback) {
    return create(normalImage, selectedImage, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                       const Callback& callback) {
    auto* item = new MenuItemSprite();
    item->initWithImages(normalImage, selectedImage, disabledImage, callback);
    item->autorelease();
    return item;
}

void MenuItemSprite::initWithImages(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                    const Callback& callback) {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setCallback(callback);
    setNormalImage(normalImage);
    setSelectedImage(selectedImage);
    setDisabledImage(disabledImage);
}

// The slot is a reference to one of the three members, so one routine serves them all. A new image
// must have no parent yet, since addChild passes over a node that has one.
void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    // Removing the same image first could free it before it is added back.
    if (image == slot) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        addChild(image);
        image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        image->setPosition(Vec2::ZERO);
    }
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(_normalImage, image);
    // Runs even when the image is unchanged, so setting it again picks up its new size. A null
    // image leaves the item's size, and so its touch area, as it was.
    if (image) setContentSize(image->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(_selectedImage, image); }

void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(_disabledImage, image); }

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // The image for the state when there is one; the normal image otherwise.
    Node* shown = _normalImage;
    // Disabled outranks selected: an item disabled while highlighted shows the disabled image, or
    // the normal one if it has none.
    if (!isEnabled() && _disabledImage) shown = _disabledImage;
    else if (isEnabled() && isSelected() && _selectedImage) shown = _selectedImage;
    for (Node* image : {_normalImage, _selectedImage, _disabledImage})
        if (image) image->setVisible(image == shown);
}

}  // namespace cocos2d
