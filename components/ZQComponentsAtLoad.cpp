// Installs the components' factory into the component base below as the program loads.
// This unit is linked into every program that links the components, as an object file of
// its own: an archive member that nothing names would be left out by the linker, and
// compounds would then build no components.
#include "components/ZQComponentFactory.h"

namespace {

[[maybe_unused]] const bool componentFactoryInstalledAtLoad = (ZQComponent::setMaker(zqMakeComponent), true);

}  // namespace
