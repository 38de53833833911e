#include "model/ZQModelController.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelSound.h"

namespace {

template <class T>
ZQModelCreator creatorOf() {
    return [] { return std::static_pointer_cast<ZQModel>(T::create()); };
}

}  // namespace

// Class name to creator, in registration order. The class name is also the text under
// "Class Name" in the data and the stem of the class's data file names.
void ZQModelController::registerModelClasses() {
    const std::pair<const char*, ZQModelCreator> rows[] = {
        {"ZQModelGeneralSettings", [] { return std::static_pointer_cast<ZQModel>(ZQModelGeneralSettings::getInstance()); }},
        {"ZQModelSound", creatorOf<ZQModelSound>()},
    };
    for (const auto& [name, creator] : rows) m_creators.emplace(name, creator);
}
