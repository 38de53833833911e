/*
 * Declares the particle model's attributes and carries its script text beside them. The script is
 * a plain string and not an attribute, so it needs a key of its own, spelled the same in
 * collectKeys, packAttributes and unpackAttributes.
 */
#include "schema/ZQModelComponentParticles.h"

#include "model/ZQPackContext.h"

const ZQAttributeTable& ZQBaseModelComponentParticles::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::boolean("Enabled").input(),
        zqattr::vector3("Position").bind(&ZQBaseModelComponentParticles::m_position),
        zqattr::real("Scale", 1.0f).bind(&ZQBaseModelComponentParticles::m_scale),
        zqattr::option("Preset"),
    };
    return table;
}

ZQBaseModelComponentParticles::ZQBaseModelComponentParticles(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}

// Settles the file id at copy time: a copy of an original model 12 holds 12, and so does a copy of
// that copy, so both name the file ending in "_ID12.pu". The attribute pointers are bound anew, as
// the source's would lead to the source's attributes.
ZQBaseModelComponentParticles::ZQBaseModelComponentParticles(const ZQBaseModelComponentParticles& source)
    : ZQModelComponent(source), m_script(source.m_script), m_effectFileId(source.effectFileId()) {
    bindAttributes(this, attributeTable());
}

std::string ZQBaseModelComponentParticles::effectFileName() const {
    return "data/effects/ZQModelComponentParticles_ID" + std::to_string(effectFileId()) + ".pu";
}

void ZQBaseModelComponentParticles::collectKeys() {
    ZQModelComponent::collectKeys();
    zqCollectKey("script");
}

void ZQBaseModelComponentParticles::packAttributes(ZQPackContext& context) {
    ZQModelComponent::packAttributes(context);
    context.putString("script", m_script);
}

void ZQBaseModelComponentParticles::unpackAttributes(ZQPackContext& context) {
    context.getString("script", m_script);
    ZQModelComponent::unpackAttributes(context);
}
