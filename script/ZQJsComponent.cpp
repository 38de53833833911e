// The script class "Component": what scripts hold of a component whose class has no
// script class of its own. Its one method is the name every component class shares.
#include "script/ZQJsClassSpecs.h"
#include "script/ZQJsNative.h"

const JSFunctionSpec kZQJsComponentMethods[] = {
    JS_FN("name", zqJsComponentName, 0, kZQJsMemberFlags),
    JS_FS_END,
};
