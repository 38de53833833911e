#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

namespace zqtest {

// Sets an environment variable (unsets it, given null) for the object's life; the value it
// had before, or its absence, comes back when the object goes.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(std::string name, const char* value) : m_name(std::move(name)) {
        if (const char* old = ::getenv(m_name.c_str())) m_saved = old;
        set(value);
    }
    ~ScopedEnvironmentVariable() { set(m_saved ? m_saved->c_str() : nullptr); }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    void set(const char* value) const {
        if (value)
            ::setenv(m_name.c_str(), value, 1);
        else
            ::unsetenv(m_name.c_str());
    }

    std::string m_name;
    std::optional<std::string> m_saved;
};

}  // namespace zqtest
