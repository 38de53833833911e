#include "engine/renderer/gl/GLFunctions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A stand-in for the GL library that has every function but the one named in `s_absent`.
const char* s_absent = "";
int s_anything;
void* lookupAllBut(const char* name) { return std::strcmp(name, s_absent) == 0 ? nullptr : &s_anything; }

// A driver without a function the renderer calls is named, so the window can refuse to open
// with a reason instead of drawing through a null pointer later.
TEST(GLFunctionsTest, NamesTheFirstFunctionTheDriverLacks) {
    struct Case {
        const char* absent;
        std::string reported;
    };
    for (const Case& c : {Case{"", ""}, Case{"glGenVertexArrays", "glGenVertexArrays"},
                          Case{"glUniformMatrix4fv", "glUniformMatrix4fv"}, Case{"glClear", ""}}) {
        s_absent = c.absent;
        EXPECT_EQ(cocos2d::loadGLFunctions(&lookupAllBut), c.reported) << "without " << c.absent;
    }
}

}  // namespace
