// Installs the script host's hooks into the layers below as the program loads. This unit
// is linked into every program that links the host, as an object file of its own: an
// archive member that nothing names would be left out by the linker, and the objects
// below would then never reach the host.
#include "script/ZQScriptHostInstall.h"

namespace {

[[maybe_unused]] const bool scriptHostInstalledAtLoad = (zqInstallScriptHost(), true);

}  // namespace
