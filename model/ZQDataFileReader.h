#pragma once

#include <cstddef>
#include <string>

#include "model/ZQModelSchema.h"

class ZQModelController;
class ZQPackContext;

// Reads the models of one packed data file into the model controller, in either pass:
// the attributes pass makes each model through the class registry, reads its attributes
// and registers it; the connections pass finds each model by id and reads its children,
// links and references. Maps without "id", of classes that are not registered, or for
// ids that no model has are passed over silently. Errors of the data (a top-level object
// that is not a map, values of the wrong type) are thrown to the caller.
class ZQDataFileReader {
public:
    struct Summary {
        int maps = 0;          // top-level maps read
        bool ended = false;    // reading stopped at a nil object or a damaged tail
        bool damaged = false;  // the tail did not hold a whole object
        // For a damaged file, what is wrong with it, in words that follow its name.
        std::string damage;
        int highestId = 0;     // the highest id of a model registered (attributes pass)
    };

    ZQDataFileReader(ZQModelController& controller, bool connections)
        : m_controller(controller), m_connections(connections) {}

    Summary read(const unsigned char* data, size_t length);

private:
    void readAttributesMap(ZQPackContext& map, unsigned id, Summary& summary);
    void readConnectionsMap(ZQPackContext& map, unsigned id);

    ZQModelController& m_controller;
    bool m_connections;
    // The class of the last model made and its maker: a file holds the models of one class
    // in a row, so the class name is compared, not hashed, for nearly every model.
    std::string m_lastClass;
    ZQModelCreator m_lastCreator;
};
