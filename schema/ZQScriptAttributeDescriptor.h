#pragma once

#include <msgpack.h>

#include <string>
#include <utility>
#include <vector>

class ZQBaseAttribute;
class ZQModel;
class ZQPackContext;

// The description of one attribute that travels in the data beside its value, so that
// reading a model can create attributes its class does not declare: the attributes a
// script declares for itself, and the overrides an entity asset carries. Descriptor maps
// use plain text keys, not key-dictionary ids.
struct ZQScriptAttributeDescriptor {
    // A script's descriptors carry nine entries; an override's only name, class name,
    // variance and emptiness.
    enum class Form { kScript, kOverride };

    std::string name;
    std::string className;
    int connectionType = 0;
    // Editor metadata: carried, never applied.
    bool editable = false;
    bool overridden = false;
    bool essential = false;
    std::vector<std::pair<std::string, std::string>> listItems;
    bool hasVariance = false;  // the attribute's flags are 1
    bool hasEmpty = false;     // a float, point or 3D vector that allows an empty value

    static ZQScriptAttributeDescriptor describe(const ZQBaseAttribute& attribute);

    // One descriptor map in the zone, its entries in the order the data writes them.
    msgpack_object toObject(msgpack_zone* zone, Form form) const;
    // Reads the keys of the form that are present; a value of the wrong type, or an
    // object that is not a map, throws msgpack::type_error. Other keys are ignored.
    static ZQScriptAttributeDescriptor fromObject(const msgpack_object& map, Form form);

    // Makes the described attribute on the model through the attribute factory: its
    // emptiness and flags, and for a script attribute its connection type and the
    // overridable mark. Makes nothing, and returns null, when the model already has an
    // attribute of that name or the class is not one the factory makes.
    ZQBaseAttribute* createOn(ZQModel& model, Form form) const;
};

// The descriptors of the attributes, in order, as one array under `key`.
void zqPackDescriptors(ZQPackContext& context, const std::string& key, const std::vector<ZQBaseAttribute*>& attributes,
                       ZQScriptAttributeDescriptor::Form form);
// The descriptors under `key`, in order; none when the key is absent or unknown to the key
// dictionary. A value that is not an array of maps throws msgpack::type_error.
std::vector<ZQScriptAttributeDescriptor> zqReadDescriptors(const ZQPackContext& context, const std::string& key,
                                                           ZQScriptAttributeDescriptor::Form form);
