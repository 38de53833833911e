#pragma once

#include <string>

class ZQAttribute;
class ZQModel;

// The sending port that buttons and event observers carry, named after their model: one
// link at most, to the model the node graph says to go to when the button is pressed or
// the observer fires. The data keeps its link under the model's name, so after reading a
// model's attributes the port takes the model's current name.
namespace zqport {

// Creates the port on the model, last in its list.
ZQAttribute* create(ZQModel* model, const std::string& name);
// The copy's port: the copied attribute at the place the source's port has (names can
// differ from the model's name once the model is renamed, places cannot).
ZQAttribute* inCopy(const ZQModel& copy, const ZQModel& source, const ZQAttribute* sourcePort);
// Gives the port the model's name, reported. When another attribute of the model already
// has that name (a button named "Action"), the port keeps its name and a line is logged:
// data never stops the load this way.
void nameAfterModel(ZQModel& model, ZQAttribute* port);

}  // namespace zqport
