#pragma once

#include <string>

// The password of the game package's entries, derived from the package key: the key's
// Base64 text decoded (64 bytes for the 88-character key), each byte XORed with the byte at
// the same position modulo 8 of the password table. The zip library takes passwords as C
// strings, so the password ends at its first zero byte. A key that is not Base64 gives the
// empty password, with which no protected entry opens. Never log the key or the password.
std::string packagePassword(const std::string& key);

// The package key in force: the environment variable ZQ_PACKAGE_KEY when it is set and not
// empty (a game made with another key), else the built-in default.
std::string packageKey();
