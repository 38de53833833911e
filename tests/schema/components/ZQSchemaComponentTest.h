#pragma once

#include <msgpack.h>

#include <memory>
#include <string>
#include <vector>

#include "model/ZQModelTestBase.h"
#include "schema/components/ZQAttributeText.h"

// The behaviour, component and entity classes under test, as the registry names them.
const std::vector<std::string>& componentClassNames();

// Model tests of these classes: the key dictionary knows every key their models write.
class ZQSchemaComponentTest : public ZQModelTestBase {
protected:
    std::set<std::string> extraKeys() const override;
};

// One class's expected attributes, each described as zqtest::describeAttribute does.
struct ExpectedClass {
    std::string className;
    std::vector<std::string> attributes;
    // Attributes that loading mends, which the round trip leaves at their defaults.
    std::set<std::string> mendedOnLoading = {};
};

// The expected lines of a component model ("Name", "Self", then the given ones) and of
// an entity model ("Name", the eight placement attributes, then the given ones).
std::vector<std::string> componentLines(const std::string& name, const std::vector<std::string>& own);
std::vector<std::string> entityLines(const std::string& name, const std::vector<std::string>& own);

// For a table of classes: the registry makes each with its default name and these
// attributes in this order; every value survives a pack and unpack through bytes into a
// new model, and a clone.
void expectClassTable(const std::vector<ExpectedClass>& table);
void expectValuesSurviveRoundTrips(const std::vector<ExpectedClass>& table);

// A map with text keys, as script descriptors and entity-asset overrides are written.
msgpack_object textKeyMap(msgpack_zone* zone, const std::vector<std::pair<std::string, msgpack_object>>& entries);
