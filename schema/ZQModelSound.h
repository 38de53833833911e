#pragma once

#include <string>

#include "model/ZQModel.h"

// A sound file of the game, named by the model's id: the data folder, then
// "/sounds/ZQModelSound_ID<id>.mp3" (whatever the file really holds). The model holds
// nothing but its "Name"; the sound player reads the file.
class ZQBaseModelSound : public ZQModel {
public:
    explicit ZQBaseModelSound(const std::string& name) : ZQModel(name) {}
    ZQBaseModelSound(const ZQBaseModelSound& source) = default;

    virtual std::string filePath() const;
};

class ZQModelSound : public ZQBaseModelSound {
    ZQ_MODEL_IDENTITY(ZQModelSound, ZQBaseModelSound)

public:
    explicit ZQModelSound(const std::string& name) : ZQBaseModelSound(name) {}
    ZQModelSound(const ZQModelSound& source) = default;
    static std::shared_ptr<ZQModelSound> create(const std::string& name = "") {
        return zqMakeModel<ZQModelSound>(name);
    }
};
