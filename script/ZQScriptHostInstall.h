#pragma once

// Installs what the layers below the script host ask of it: the hooks of the runtime
// objects (ZQScriptHostHooks) and the factory's maker of script components. Called once as
// any program that links the host loads; calling it again changes nothing.
void zqInstallScriptHost();
