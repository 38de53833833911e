// What script objects own beside the engine's heap, seen by the leak checker of a sanitized
// build in the middle of a run, as the fuzz targets check after every input. The checker
// does not search the engine's heap, and allocations made by the engine itself are left to
// it (the suppression below, as in the fuzz targets): what remains is what the player's own
// natives allocate for script objects. Made from hot code, those allocations carry no frame
// of the engine library, only its compiled code, and an object alive in the engine's heap
// (or garbage not yet collected) was reported as leaked: rotations of the class Quaternion
// and matrices of the class Mat4, by the thousand, once they lived beside the heap, and the
// weak references of model wrappers while each had a block of its own.
#include <sanitizer/lsan_interface.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/script/ZQScene3DScriptFixture.h"
#include "tests/script/ZQScriptTestBase.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libmozjs-102.so\n"; }

namespace {

class ZQScriptLeakCheckTest : public zqtest::ScriptTest {};

TEST_F(ZQScriptLeakCheckTest, ValuesMadeByHotCodeOwnNothingTheCheckerCanMiss) {
    struct Case {
        const char* name;
        // Makes a value `v` of the class, changing one in place on the way.
        const char* make;
    };
    const Case cases[] = {
        {"Quaternion", "var v = Quaternion.multiply(Quaternion.fromEuler(1, 2, 3), new Quaternion()); v.inverse();"},
        {"Mat4", "var v = Mat4.multiply(Mat4.createTranslation(1, 2, 3), new Mat4()); v.scale(2, 2, 2);"},
    };
    for (const Case& c : cases) {
        // Enough turns of the loop for the engine to compile it: the natives are then called
        // from compiled code. Some values stay held; the rest are garbage not yet collected.
        EXPECT_EQ(run(std::string("(function () {\n"
                                  "  keep = [];\n"
                                  "  for (var i = 0; i < 20000; ++i) {\n    ") +
                      c.make +
                      "\n    if (i % 1000 == 0) keep.push(v);\n"
                      "  }\n"
                      "  return keep.length;\n"
                      "})()"),
                  "value: 20")
            << c.name;
        EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << c.name;
    }
}

class ZQScriptWrapperLeakCheckTest : public zqtest::Scene3DScriptTest {};

// An entity's model asked for in a loop hot enough to be compiled: a wrapper each time,
// some kept, the rest garbage.
TEST_F(ZQScriptWrapperLeakCheckTest, ModelWrappersMadeByHotCodeOwnNothingTheCheckerCanMiss) {
    open();
    EXPECT_EQ(run("(function () {\n"
                  "  var c = scene.findFirst('Crate');\n"
                  "  keep = [];\n"
                  "  for (var i = 0; i < 20000; ++i) {\n"
                  "    var v = c.model();\n"
                  "    if (i % 1000 == 0) keep.push(v);\n"
                  "  }\n"
                  "  return keep.length;\n"
                  "})()"),
              "value: 20");
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
}

}  // namespace
