#include "game2d/ZQPScriptHolder.h"

#include <utility>

namespace {

ZQPScriptHolder::Hooks& hooks() {
    static ZQPScriptHolder::Hooks installed;
    return installed;
}

}  // namespace

void ZQPScriptHolder::setHooks(Hooks replacement) { hooks() = std::move(replacement); }

ZQPScriptHolder::~ZQPScriptHolder() { releaseScriptObject(); }

void* ZQPScriptHolder::scriptObject() const {
    return m_holder && hooks().object ? hooks().object(m_holder) : nullptr;
}

void ZQPScriptHolder::createScriptObject(Kind kind, void* owner) {
    releaseScriptObject();
    if (hooks().create) m_holder = hooks().create(kind, owner);
}

void ZQPScriptHolder::releaseScriptObject() {
    if (!m_holder) return;
    void* holder = m_holder;
    m_holder = nullptr;
    if (hooks().release) hooks().release(holder);
}
