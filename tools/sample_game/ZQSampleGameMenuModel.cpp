/*
 * Builds a lit box for the menu from a chain of models: a mesh, an asset that draws it and carries
 * a script, and an entity of that asset inside a proxy object placed on the screen. Only the proxy
 * joins the menu; the mesh and the asset are handed to the sample world's lists, so the caller
 * needs that same world afterwards.
 */
#include "tools/sample_game/ZQSampleGameMenuModel.h"

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeVector3D.h"
#include "schema/ZQAttributeMesh.h"
#include "schema/ZQModelAssetUnitActorUi.h"
#include "schema/ZQModelComponentAnimation3D.h"
#include "schema/ZQModelComponentScript.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelMesh.h"
#include "schema/ZQModelObjectEntityProxy.h"
#include "schema/ZQModelScreen.h"
#include "tools/sample_game/ZQSampleGameModels.h"

namespace zqsample {
namespace {

// The counter equals ten just once, so the line is logged a single time. The script searches for
// the name Menu Model, which must stay in step with the names given below.
const char* const kMenuModelScript = R"JS(var frames = 0;
function update(dt) {
    if (++frames != 10) return;
    var ui = component.ui();
    log('menu model', component.entity().camera() === ui.camera(), ui.find('Menu Model').length);
}
)JS";

}  // namespace

void addMenuModel(ZQModelScreen& menu, SampleWorld& world) {
    auto mesh = ZQModelMesh::create("Menu Box Mesh");
    set<ZQAttributeString>(*mesh, "Extension", std::string("pack_mesh"));
    world.meshes.push_back(mesh);

    auto asset = ZQModelAssetUnitActorUi::create("Menu Model");
    auto look = ZQModelComponentAnimation3D::create("Menu Model Look");
    static_cast<ZQAttributeMesh*>(look->attribute("Mesh"))->setValue(mesh);
    set<ZQAttributeString>(*look, "Material", std::string("kDefault"));
    set<ZQAttributeBool>(*look, "Enabled", true);
    set<ZQAttributeVector3D>(*look, "Rotation", cocos2d::Vec3(30.0f, 40.0f, 0.0f));
    // Color4F holds floats, but the channels are given here from 0 to 255, as in kMenuModelColor.
    dynamic_cast<ZQAttributeColor&>(*look->attribute("Color")).mutableValue() =
        cocos2d::Color4F(kMenuModelColor.r, kMenuModelColor.g, kMenuModelColor.b, 255.0f);
    asset->addChild(look, true);
    auto script = ZQModelComponentScript::create("Menu Model Script");
    script->setScript(kMenuModelScript);
    asset->addChild(script, true);

    auto proxy = ZQModelObjectEntityProxy::create("Menu Model");
    proxy->setAsset(asset);
    proxy->setPosition(cocos2d::Vec2(kMenuModel.x, kMenuModel.y));
    // Between the depths dressButton uses: over button pictures at 10, under their labels at 20.
    proxy->setZDepth(15);
    // The box is 2 model units wide, 100 design units: the object's scale fits it in.
    const float scale = kMenuModel.width / 100.0f;
    // With kMenuModel 70 wide the scale is 70 / 100 = 0.7.
    proxy->setScale(cocos2d::Vec2(scale, scale));
    proxy->addChild(ZQModelEntityAsset::create("Menu Model", asset), true);
    menu.addChild(proxy, true);
    world.unplaced.push_back(asset);
}

}  // namespace zqsample
