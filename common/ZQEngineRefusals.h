#pragma once

#include <string>

#include "common/ZQLog.h"
#include "common/ZQReportOnce.h"

// The log lines of values a physics engine cannot take: one line per (model, kind of value)
// until forgotten, however often the value comes back, naming the engine that refused it.
class ZQEngineRefusals {
public:
    explicit ZQEngineRefusals(const char* engine) : m_engine(engine) {}
    void report(const std::string& model, const char* what, const char* action) {
        if (!m_reported.first(model, what)) return;
        zqLog("%s: %s cannot take %s; %s", model.c_str(), m_engine, what, action);
    }
    void forget() { m_reported.forget(); }

private:
    const char* m_engine;
    ZQReportOnce m_reported;
};
