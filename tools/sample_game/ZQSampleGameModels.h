#pragma once

#include <stdexcept>
#include <string>

#include "model/ZQModel.h"

namespace zqsample {

// Sets an attribute the sample game relies on; a missing one is a fault of the writer.
template <class A, class V>
void set(ZQModel& model, const std::string& name, const V& value) {
    auto* attribute = dynamic_cast<A*>(model.attribute(name));
    if (!attribute) throw std::runtime_error("the sample game's " + name + " is missing");
    attribute->setValue(value, true);
}

}  // namespace zqsample
