#pragma once

#include <js/TypeDecls.h>

#include <cstddef>
#include <string>

// The engine's own library code (its "self-hosted" scripts: Array.prototype.sort, the
// iterators, Intl...) is compiled for every new context. Compiling it is most of what
// starting the script runtime costs, so the player carries it already compiled: an image
// written at build time by the engine library it was built against (zq_js_self_hosted_image).
//
// The image only fits the very engine library that wrote it. Every image and every process
// names the library by its ELF build id; when the library loaded now is another build, the
// engine finds the image's id differs and compiles the code as it would without one.

// The id this process names its engine library by: "mozjs-" and the library's ELF build id
// in hexadecimal, or empty when the loaded library carries none (then no image is used).
const std::string& zqJsEngineBuildId();

// Makes the engine name its transcoded code by zqJsEngineBuildId(). Called once before the
// engine decodes or writes any image; false when the library has no build id.
bool zqJsUseEngineBuildId();

// Initialises a new context's self-hosted code from `image` (size bytes, held until the
// engine shuts down) when it is not empty and the engine library has a build id; compiles
// it otherwise. False when the engine could do neither.
bool zqJsInitSelfHostedCode(JSContext* cx, const unsigned char* image, size_t size);

// The image built into this program (empty when the build could not write one).
const unsigned char* zqJsBuiltInSelfHostedImage();
size_t zqJsBuiltInSelfHostedImageSize();
