#pragma once

#include "engine/2d/MenuItem.h"

namespace cocos2d {

// A menu item shown by one of up to three images: normal, selected (while a touch is on
// it) and disabled. Its content size is the normal image's.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, Node* disabledImage = nullptr);
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, const Callback& callback);
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                  const Callback& callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return _normalImage; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabledImage; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    // Game buttons derive from the sprite item and set themselves up with the same steps.
    MenuItemSprite() = default;
    void initWithImages(Node* normalImage, Node* selectedImage, Node* disabledImage, const Callback& callback);

private:
    void replaceImage(Node*& slot, Node* image);
    void updateImagesVisibility();

    Node* _normalImage = nullptr;
    Node* _selectedImage = nullptr;
    Node* _disabledImage = nullptr;
};

}  // namespace cocos2d
