/*
 * Checks that an address begins with an accepted scheme, then hands it to the installed launcher
 * or, without one, to the desktop's opener as a child process. The check comes before both, so
 * neither receives an address that failed it. The caller does not wait for the opener and learns
 * only whether it could be started.
 */
#include "platform/ZQWebAddress.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <thread>
#include <utility>
#include <vector>

#include "common/ZQLog.h"

extern char** environ;

namespace {

constexpr const char* kOpener = "xdg-open";
constexpr const char* kSchemes[] = {"http://", "https://"};

ZQWebAddressLauncher& launcher() {
    static ZQWebAddressLauncher installed;
    return installed;
}

bool startsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// The opener as a child process of its own, reaped when it ends (it hands the address to
// the browser and returns).
bool launchOpener(const std::string& address) {
    std::string program = kOpener;
    // The argument list takes pointers to writable characters, so the address is copied into a
    // string that lives until the spawn returns.
    std::string argument = address;
    std::vector<char*> argv = {program.data(), argument.data(), nullptr};
    pid_t child = -1;
    const int failed = posix_spawnp(&child, kOpener, nullptr, nullptr, argv.data(), environ);
    if (failed != 0) {
        zqLog("[ZQWebAddress] %s could not be started: %s", kOpener, address.c_str());
        return false;
    }
    // Without a wait the ended child would stay a zombie, and waiting on this thread would hold up
    // the caller.
    std::thread([child] { ::waitpid(child, nullptr, 0); }).detach();
    return true;
}

}  // namespace

bool zqIsWebAddress(const std::string& address) {
    for (const char* scheme : kSchemes)
        if (startsWithIgnoringCase(address, scheme) && address.size() > std::char_traits<char>::length(scheme))
            return true;
    return false;
}

bool zqOpenWebAddress(const std::string& address) {
    if (!zqIsWebAddress(address)) {
        zqLog("[ZQWebAddress] not a web address, not opened: %s", address.c_str());
        return false;
    }
    if (launcher()) return launcher()(address);
    return launchOpener(address);
}

void zqSetWebAddressLauncher(ZQWebAddressLauncher installed) { launcher() = std::move(installed); }
