#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/sample_game/ZQSampleGameAssets.h"
#include "tools/sample_game/ZQSampleGameLayout.h"

class ZQModel;
class ZQModelAtlas;
class ZQModelFont;
class ZQModelObjectBackground;
class ZQModelObjectButton;
class ZQModelObjectImage;
class ZQModelObjectLabel;
class ZQModelScreen;
class ZQModelSound;
class ZQModelSpriteContainer;

// The pieces the sample game's screens and world are made of.
namespace zqsample {

// Each picture is one solid colour: a small frame of the atlas, stretched by the object's scale.
constexpr float kFrameSide = 16.0f;

// The atlas of the game's pictures, one square frame of one colour each.
struct Pictures {
    Pictures();
    std::shared_ptr<ZQModelSpriteContainer> add(const std::string& name, Color color);

    std::shared_ptr<ZQModelAtlas> atlas;
    std::vector<AtlasSwatch> swatches;
};

// Sets an attribute by name; throws when the model has none.
void setText(ZQModel& model, const std::string& name, const std::string& value);

// A picture that fills the box.
void place(ZQModelObjectImage& object, const Box& box, int zDepth);
std::shared_ptr<ZQModelObjectImage> background(Pictures& pictures, const std::string& name, Color color);
std::shared_ptr<ZQModelObjectImage> panel(Pictures& pictures, const std::string& name, Color color, const Box& box,
                                          int zDepth);
std::shared_ptr<ZQModelObjectLabel> label(const std::string& text, const ZQModelFont& font, float x, float y,
                                          float scale, int zDepth);
// A button of one colour with its text on top (none for an empty text), whose action key
// is `action` (empty: it follows its link).
std::shared_ptr<ZQModelObjectButton> button(ZQModelScreen& screen, Pictures& pictures, const ZQModelFont& font,
                                            const ZQModelSound& click, const std::string& name,
                                            const std::string& text, const std::string& action, const Box& box,
                                            Color color);
// Gives a button model of any kind the sample's look (one colour, its text on top) and
// click, and puts it on the screen.
void dressButton(ZQModelScreen& screen, ZQModelObjectButton& model, Pictures& pictures, const ZQModelFont& font,
                 const ZQModelSound& click, const std::string& text, const Box& box, Color color);
std::shared_ptr<ZQModelScreen> screen(const std::string& name, const std::string& key);

// A background band of a 2D world: a row of tiles of one colour across the design width at
// height `y`, each tile one unit less than its width apart from the next, drifting left at
// `speed` and moving with the camera at that rate; behind everything else.
struct BandTile {
    float width, height;
};
std::shared_ptr<ZQModelObjectBackground> backgroundBand(Pictures& pictures, const std::string& name, Color color,
                                                        float y, float speed, BandTile tile);

}  // namespace zqsample
