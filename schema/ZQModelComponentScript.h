#pragma once

#include <memory>
#include <string>

#include "schema/ZQModelComponent.h"

// A script component: the text that the script host compiles once per model, the editor's
// source path of that text, and the attributes the script declares for itself. The class
// declares none: every attribute beyond "Name" and "Self" is described in the model's data
// (a descriptor per attribute under "attributes") and created while the data is read,
// before the attribute values are read.
class ZQModelComponentScript : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentScript, ZQModelComponent)

public:
    // The text of a new script component: the five entry points, empty.
    static const char* const kDefaultScript;

    explicit ZQModelComponentScript(const std::string& name);
    ZQModelComponentScript(const ZQModelComponentScript& source) = default;
    static std::shared_ptr<ZQModelComponentScript> create(const std::string& name = "Script") {
        return zqMakeModel<ZQModelComponentScript>(name);
    }

    const std::string& script() const { return m_script; }
    void setScript(const std::string& script) { m_script = script; }
    const std::string& linkedFilePath() const { return m_linkedFilePath; }

    void collectKeys() override;
    void packAttributes(ZQPackContext& context) override;
    // Creates the described attributes the model lacks (a second read adds only names it
    // does not find and never removes one), then reads every attribute's value.
    void unpackAttributes(ZQPackContext& context) override;

private:
    std::string m_script;
    std::string m_linkedFilePath;
};
