// What script objects own beside the engine's heap, seen by the leak checker of a sanitized
// build in the middle of a run, as the fuzz targets check after every input. The checker
// does not search the engine's heap, and allocations made by the engine itself are left to
// it (the suppression below, as in the fuzz targets): what remains is what the player's own
// natives allocate for script objects. Made from hot code, those allocations carry no frame
// of the engine library, only its compiled code, and an object alive in the engine's heap
// (or garbage not yet collected) was reported as leaked: rotations of the class Quaternion,
// by the thousand, once they lived beside the heap.
#include <sanitizer/lsan_interface.h>

#include <gtest/gtest.h>

#include "tests/script/ZQScriptTestBase.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libmozjs-102.so\n"; }

namespace {

class ZQScriptLeakCheckTest : public zqtest::ScriptTest {};

TEST_F(ZQScriptLeakCheckTest, RotationsMadeByHotCodeOwnNothingTheCheckerCanMiss) {
    // Enough turns of the loop for the engine to compile it: the natives are then called from
    // compiled code. Some rotations stay held; the rest are garbage not yet collected.
    EXPECT_EQ(run("(function () {\n"
                  "  keep = [];\n"
                  "  for (var i = 0; i < 20000; ++i) {\n"
                  "    var q = Quaternion.multiply(Quaternion.fromEuler(1, 2, 3), new Quaternion());\n"
                  "    q.inverse();\n"
                  "    if (i % 1000 == 0) keep.push(q);\n"
                  "  }\n"
                  "  return keep.length;\n"
                  "})()"),
              "value: 20");
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
}

}  // namespace
