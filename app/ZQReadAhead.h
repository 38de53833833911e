#pragma once

#include <functional>
#include <future>
#include <string>
#include <vector>

// A piece of start-up work run on a worker thread while the main thread does another (the
// window opening, which takes a while and needs no data), whose log lines are held and
// written when the main thread takes the result: the log then reads as if the work had
// been done at that point, after whatever the main thread logged meanwhile. Work whose
// result is dropped (the window did not open) leaves no line. The work must not need the
// main thread's objects, and the main thread leaves the work's objects alone until it
// takes the result.
class ZQReadAhead {
public:
    explicit ZQReadAhead(std::function<bool()> work);
    // Waits for the work and drops its lines.
    ~ZQReadAhead();
    ZQReadAhead(const ZQReadAhead&) = delete;
    ZQReadAhead& operator=(const ZQReadAhead&) = delete;

    // Waits for the work, writes its held lines and answers its result; an exception of the
    // work is thrown here, after its lines. Once only.
    bool take();

private:
    struct Outcome {
        bool result = false;
        std::vector<std::string> lines;
        std::exception_ptr error;
    };

    std::future<Outcome> m_work;
};
