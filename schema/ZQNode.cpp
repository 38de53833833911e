/*
 * Numbers an unnamed node by testing candidates against one snapshot of the registered nodes.
 */
#include "schema/ZQNode.h"

#include <algorithm>

#include "model/ZQModelController.h"

std::string ZQNode::nameOrNumbered(const std::string& name, const std::string& prefix, unsigned classId) {
    if (!name.empty()) return name;
    const auto taken = ZQModelController::getInstance()->modelsOfClassId(classId);
    // Gaps are filled: with "New UI 1" and "New UI 3" taken, the result is "New UI 2".
    for (unsigned long n = 1;; ++n) {
        std::string candidate = prefix + std::to_string(n);
        if (std::none_of(taken.begin(), taken.end(), [&](const auto& node) { return node->name() == candidate; }))
            return candidate;
    }
}
