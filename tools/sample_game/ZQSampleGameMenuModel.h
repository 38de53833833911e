#pragma once

#include "tools/sample_game/ZQSampleGameLayout.h"
#include "tools/sample_game/ZQSampleGameScene3D.h"

class ZQModelScreen;

// The main menu shows a 3D model beside its buttons: a lit box (a packed box mesh of half
// size 1, one model unit 50 design units), tinted kMenuModelColor and turned so that its
// top and two sides show, in the gap of the right-hand column at kMenuModel. Its script
// logs, ten frames after the menu shows, "JS Log: menu model <same camera> <found>":
// whether the model is seen through the menu's own camera, and how many objects of its
// name the menu finds.
namespace zqsample {

constexpr Box kMenuModel{1000.0f, 156.0f, 70.0f, 70.0f};
constexpr Color kMenuModelColor{120, 190, 255};
constexpr const char* kMenuModelLog = "JS Log: menu model";

// Its mesh joins the world's meshes, written with them.
void addMenuModel(ZQModelScreen& menu, SampleWorld& world);

}  // namespace zqsample
