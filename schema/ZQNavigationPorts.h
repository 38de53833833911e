#pragma once

#include <map>
#include <memory>
#include <string>

class ZQBaseAttribute;
class ZQModel;
class ZQPackContext;

// The "navAttrs" table of a screen or 3D scene model: for a model of the screen or scene
// (an event component, by its id), the sending port of the screen or scene model through
// which a menu jump of that model leads on in the node graph. The ports are ordinary
// attributes of the owning model and are found by name, so the table can never point at
// an attribute that is gone, and a copy of the owner finds its own ports under the same
// names.
class ZQNavigationPorts {
public:
    // How a port name stored in the data becomes the name of the owner's attribute.
    using NameRule = std::string (*)(const std::string& stored);

    // `notifyNewPort`: whether a port made on reading reports its connection type.
    ZQNavigationPorts(NameRule rule, bool notifyNewPort) : m_rule(rule), m_notifyNewPort(notifyNewPort) {}

    // The owner's port kept for the model's id, or null.
    ZQBaseAttribute* port(const ZQModel& owner, const std::shared_ptr<ZQModel>& model) const;
    size_t size() const { return m_portNames.size(); }
    const std::map<unsigned, std::string>& portNames() const { return m_portNames; }

    static void collectKeys();
    // "navAttrs": a map from model id to port name, written even when empty.
    void pack(ZQPackContext& context) const;
    // Reads "navAttrs" when present. Each entry's port is the owner's attribute of that
    // name, made as a single-link sending port when the owner has none: a name can never
    // clash with an attribute already there. A value of the wrong shape throws the packed
    // data's type error before anything changes.
    void unpack(ZQModel& owner, ZQPackContext& context);
    // After a deep copy of the owner: entries of models inside the source's tree move to
    // the ids of their copies.
    void followDeepCopy(const ZQModel& source, const ZQModel& copy);

private:
    NameRule m_rule;
    bool m_notifyNewPort;
    std::map<unsigned, std::string> m_portNames;
};
