#pragma once

#include <memory>
#include <utility>

#include "engine/base/Ref.h"

class ZQModel;

// An engine object that holds one model, so that code holding only an engine node (a
// menu item, the input controller's listeners) can reach the model the node was built
// from through the node's user object.
class ZQObjectModelHolder : public cocos2d::Ref {
public:
    static ZQObjectModelHolder* create(std::shared_ptr<ZQModel> model) {
        auto* holder = new ZQObjectModelHolder(std::move(model));
        holder->autorelease();
        return holder;
    }
    const std::shared_ptr<ZQModel>& model() const { return m_model; }

private:
    explicit ZQObjectModelHolder(std::shared_ptr<ZQModel> model) : m_model(std::move(model)) {}
    std::shared_ptr<ZQModel> m_model;
};
