/*
 * Builds the compound with a filter that lets through components of any class.
 */
#include "schema/ZQModelCompound.h"

namespace {

bool isCompoundComponent(const ZQModel& model) { return model.isKindOf(ZQModelComponent::staticClassId()); }

}  // namespace

ZQBaseModelCompound::ZQBaseModelCompound(const std::string& name) : ZQChildTrackingModel(name, isCompoundComponent) {}
