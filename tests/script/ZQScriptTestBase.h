#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/TempFolder.h"
#include "tests/support/ZQTestInitScript.h"

class ZQBaseAttribute;
class ZQModel;
class ZQModelComponentScript;
class ZQScriptController;

namespace zqtest {

// A registered script component model with the script text, a child of `parent` when
// given (the parent's kind decides how its errors are attributed).
std::shared_ptr<ZQModelComponentScript> makeScriptModel(const std::string& name, const std::string& script,
                                                        const std::shared_ptr<ZQModel>& parent = nullptr);
// A port of the model as data describes one: 1 receiving, 2 sending.
ZQBaseAttribute* addPort(ZQModel& model, const std::string& name, int connectionType);

// A headless engine and a script host started in a private game folder whose
// "scripts/init.js" is `initScript` (the test one by default) and whose
// "scripts/Event.js" is empty; the log is captured. Each test gets a new host.
class ScriptTest : public HeadlessEngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a game file (before the host starts).
    void writeGameFile(const std::string& name, const std::string& text);
    // The host, started on first use.
    ZQScriptController* host();
    // Evaluates the expression in the global object and describes its outcome: "value: "
    // and its JSON text (undefined as "undefined"), or "error: " and the message of what
    // it threw.
    std::string run(const std::string& expression);
    // Whether a log line contains the text; the lines so far.
    bool logged(const std::string& text) const;
    const std::vector<std::string>& logLines() const { return m_lines; }
    void clearLog() { m_lines.clear(); }

    TempFolder folder;

private:
    std::string m_previousFolder;
    std::vector<std::string> m_lines;
};

}  // namespace zqtest
