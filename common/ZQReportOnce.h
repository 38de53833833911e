#pragma once

#include <set>
#include <string>
#include <utility>

// Which (subject, kind) pairs were reported already, so that a fault met at every frame
// gives one log line rather than sixty a second. Used from the main thread.
class ZQReportOnce {
public:
    // True the first time the pair is met since the last forget().
    bool first(const std::string& subject, const std::string& kind) { return m_seen.emplace(subject, kind).second; }
    void forget() { m_seen.clear(); }

private:
    std::set<std::pair<std::string, std::string>> m_seen;
};
