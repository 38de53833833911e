/*
 * Limits the "Load" port of a new start screen to one link.
 */
#include "schema/ZQModelScreenStart.h"

#include "model/ZQAttribute.h"

ZQModelScreenStart::ZQModelScreenStart(const std::string& name) : ZQModelScreen(name) {
    load()->setConnectionType(2, false);
    load()->multipleLinksAllowed = false;
}
