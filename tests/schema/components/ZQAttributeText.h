#pragma once

#include <string>
#include <vector>

class ZQBaseAttribute;
class ZQModel;

namespace zqtest {

// One line that says what an attribute is and holds, so that tables of expected
// attributes read like the class descriptions: "Volume: Float 1, 0..1",
// "In: Bool false, in", "Object: Port, out", "Spawn Rate: Float 1, variance",
// "Linear Velocity: Point (0, 0), empty x y", "Texture Scale: Point (1, 1), overridable",
// "Sound: Sound none", "Calculated Size: Size (100, 100)", "Color: Gradient {0: (1, 1, 1, 1);
// 1: (0, 0, 0, 1)}, flag 1". Texts are in single quotes; a spread shows as "1 ± 0.5".
std::string describeAttribute(const ZQBaseAttribute& attribute);

// The lines of all the model's attributes, in order.
std::vector<std::string> describeAttributes(const ZQModel& model);

// Gives a value attribute another value (and a scalar another spread), within its limits;
// ports and references are left alone. Round trips use it to make every value count.
void changeAttribute(ZQBaseAttribute& attribute);

}  // namespace zqtest
