#pragma once

#include <memory>

#include "model/ZQModel.h"

class ZQAttributeString;
class ZQAttributeUInt;

// The game's general settings: one shared instance, never a child of another model.
// Reading its attributes moves the model id counter to its "Last ID", so that models made
// at run time count on from the game's own ids.
class ZQBaseModelGeneralSettings : public ZQModel {
public:
    explicit ZQBaseModelGeneralSettings(const std::string& name);
    ZQBaseModelGeneralSettings(const ZQBaseModelGeneralSettings& source);

    std::string userId() const;
    unsigned lastId() const;

    void unpackAttributes(ZQPackContext& context) override;

private:
    ZQAttributeString* m_userId = nullptr;
    ZQAttributeUInt* m_lastId = nullptr;
};

class ZQModelGeneralSettings : public ZQBaseModelGeneralSettings {
    ZQ_MODEL_IDENTITY_NO_CLONE(ZQModelGeneralSettings, ZQBaseModelGeneralSettings)

public:
    explicit ZQModelGeneralSettings(const std::string& name) : ZQBaseModelGeneralSettings(name) {}
    ZQModelGeneralSettings(const ZQModelGeneralSettings& source) = default;

    // The one instance, made on first use and again after destroyInstance.
    static std::shared_ptr<ZQModelGeneralSettings> getInstance();
    static void destroyInstance();

    // Cloning the general settings yields the one instance itself.
    std::shared_ptr<ZQModel> clone(bool deep, bool registerClone) override { return getInstance(); }
};
