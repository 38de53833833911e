// The OBJ library (Debian's libtinyobjloader-dev) is built here from its header, with the
// engine's own flags: sanitizer and fuzzing builds then see into it as into our code.
#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>
