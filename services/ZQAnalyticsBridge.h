#pragma once

#include <map>
#include <string>

// What the analytics controller asks of the platform's analytics SDKs, in its desktop
// form: starting an SDK only records that one was started. Made on first use; main thread
// only.
class ZQAnalyticsBridge {
public:
    static ZQAnalyticsBridge* getInstance() {
        static ZQAnalyticsBridge* const instance = new ZQAnalyticsBridge();
        return instance;
    }

    void initialize(const std::string& sdk, const std::map<std::string, std::string>& arguments) {
        m_initialized = true;
    }
    bool isInitialized() const { return m_initialized; }

private:
    ZQAnalyticsBridge() = default;

    bool m_initialized = false;
};
