#pragma once

// The script class "Animation": a fresh wrapper of a 2D animation object. The node tree
// that shows the object decides when it goes, so the wrapper holds a weak reference: once
// the object is deleted every method reports "null reference". A wrapper made without an
// object answers every method without effect. Heavy: include it only from .cpp files.
#include "script/ZQJsEngine.h"

class ZQPAnimationObject;

// A new "Animation" object naming the animation object (none when null); null when it
// cannot be made.
JSObject* zqJsNewAnimation(JSContext* cx, ZQPAnimationObject* object);
