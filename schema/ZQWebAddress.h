#pragma once

#include <cctype>
#include <string>

// A web address from game data ("URL", "Facebook URL", "Web Link") as the runtime may hand
// it to the system to open: the text itself when it begins with "http://" or "https://"
// (letter case aside), else the empty text. Any other scheme (a file, a program, a
// script) never reaches the system from data.
inline std::string zqWebAddressOrEmpty(const std::string& text) {
    auto startsWith = [&text](const std::string& prefix) {
        if (text.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://") ? text : std::string();
}
