#pragma once

#include <functional>
#include <string>

// Opens a web address in the desktop's browser, through the desktop's opener (xdg-open),
// started directly with the address as its one argument: no shell ever reads the address.
// Only http and https addresses are opened; any other (a file, a program, a script) is
// refused with a log line. Whether the address was handed to the browser.
bool zqOpenWebAddress(const std::string& address);

// Whether the address is one the player opens: http:// or https://, in any letter case.
bool zqIsWebAddress(const std::string& address);

// While installed (tests), the launcher is handed each address that passed the check in
// place of the desktop's opener, and its answer is the result: no browser starts. An empty
// function removes it. Main thread only.
using ZQWebAddressLauncher = std::function<bool(const std::string& address)>;
void zqSetWebAddressLauncher(ZQWebAddressLauncher launcher);
