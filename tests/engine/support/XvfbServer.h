#pragma once

#include <sys/types.h>

#include <string>

namespace zqtest {

// A private X server (Xvfb) on a display number it picks itself, for tests and benchmarks
// that open real windows where no X server runs (CI). DISPLAY points at it while it runs.
// The server ends with this object, and with the process that started it however that
// process ends: start it from the main thread (see ChildProcess.h).
class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // False with a reason when Xvfb cannot be started. screen: WIDTHxHEIGHTxDEPTH.
    bool start(std::string* error, const std::string& screen = "1280x1024x24");
    const std::string& display() const { return _display; }
    // Ends the server and waits for it; the destructor does the same.
    void stop();

private:
    pid_t _pid = -1;
    std::string _display;
};

}  // namespace zqtest
