/*
 * Keeps a script's text, its source path and the attributes it declares, and moves them between
 * the model and its packed data. Writing starts with the base class, while reading ends with it.
 */
#include "schema/ZQModelComponentScript.h"

#include "model/ZQPackContext.h"
#include "schema/ZQScriptAttributeDescriptor.h"

// The adjacent literals join into one string. Only requested has a statement in its body: it
// returns this.
const char* const ZQModelComponentScript::kDefaultScript =
    "function init(){\n"
    "\n"
    "}\n"
    "\n"
    "function start(){\n"
    "\n"
    "}\n"
    "\n"
    "function update(dt){\n"
    "\n"
    "}\n"
    "\n"
    "function signal(name, value, sender){\n"
    "\n"
    "}\n"
    "\n"
    "function requested(name, arg, sender){\n"
    "    return this;\n"
    "}\n";

ZQModelComponentScript::ZQModelComponentScript(const std::string& name)
    : ZQModelComponent(name), m_script(kDefaultScript) {}

void ZQModelComponentScript::collectKeys() {
    ZQModelComponent::collectKeys();
    // These are the keys that packAttributes and unpackAttributes use; a key added there belongs
    // here too.
    for (const char* key : {"attributes", "script", "linkedFilePath"}) zqCollectKey(key);
}

void ZQModelComponentScript::packAttributes(ZQPackContext& context) {
    ZQModelComponent::packAttributes(context);
    context.putString("script", m_script);
    context.putString("linkedFilePath", m_linkedFilePath);
    zqPackDescriptors(context, "attributes", attributes(), ZQScriptAttributeDescriptor::Form::kScript);
}

void ZQModelComponentScript::unpackAttributes(ZQPackContext& context) {
    context.getString("script", m_script);
    context.getString("linkedFilePath", m_linkedFilePath);
    // The form must match the one packAttributes writes with. The base call has to stay below this
    // loop: above it, the values of newly described attributes would be read before those
    // attributes exist.
    for (const auto& descriptor : zqReadDescriptors(context, "attributes", ZQScriptAttributeDescriptor::Form::kScript))
        descriptor.createOn(*this, ZQScriptAttributeDescriptor::Form::kScript);
    ZQModelComponent::unpackAttributes(context);
}
