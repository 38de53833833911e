// The script class "LevelSector": one level section of the running 3D scene's level path,
// named by its key. The object keeps only the key, so it stays harmless once its section
// has left the path; every method asks the path of the 3D scene that runs now.
#include "scene3d/ZQScenePath.h"
#include "scene3d/ZQScreenScene3D.h"
#include "script/ZQJs3D.h"
#include "script/ZQJsClassSpecs.h"
#include "script/ZQScriptHooks.h"

// Each file of natives keeps its helpers in a namespace of its own: the unity build
// compiles several such files as one.
namespace {
namespace zqjs_level_sector {

// The path of the 3D scene the screen runner shows; false after reporting "no world is
// running" when it shows none. A scene without a path gives a null path.
bool runningPath(JSContext* cx, ZQScenePath** path) {
    const auto& hook = ZQScriptHooks::get().runningSceneObject;
    JSObject* sceneObject = hook ? hook() : nullptr;
    auto* scene = sceneObject ? zqJsPrivate<ZQScreenScene3D>(sceneObject, ZQJsPrivateKind::kScene) : nullptr;
    if (!scene) return zqJsFail(cx, "no world is running");
    *path = scene->scenePath();
    return true;
}

// The key of the receiver; 0 (no section) for an object made with `new` or of another class.
int thisKey(const JS::CallArgs& args) {
    int key = 0;
    return zqJsLevelSectorKey(args.thisv(), &key) ? key : 0;
}

bool name(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    ZQScenePath* path = nullptr;
    if (!runningPath(cx, &path)) return false;
    const int key = thisKey(args);
    if (!path || !path->containsSector(key)) return zqJsFail(cx, kZQJsNullReference);
    return zqJsReturnString(cx, args, path->sectorLevelName(key));
}

// Inverted, and kept so: true while the section is still on the path, false once it has
// left it (and for the key 0 of global entities). Games written for the player test it
// this way round.
bool isRemoved(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    ZQScenePath* path = nullptr;
    if (!runningPath(cx, &path)) return false;
    return zqJsReturnBool(args, path && path->containsSector(thisKey(args)));
}

}  // namespace zqjs_level_sector
}  // namespace

const JSFunctionSpec kZQJsLevelSectorMethods[] = {
    JS_FN("name", zqjs_level_sector::name, 0, kZQJsMemberFlags),
    JS_FN("isRemoved", zqjs_level_sector::isRemoved, 0, kZQJsMemberFlags),
    JS_FS_END,
};
