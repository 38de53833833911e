#pragma once

namespace cocos2d {
class Texture2D;
}

// The cached 2 x 2 opaque white texture under the key "Kestrova Dummy Texture": solid
// shapes (the loading bar, an invisible button without images) are drawn with it, tinted.
// Main thread only.
cocos2d::Texture2D* getDummyTexture();
