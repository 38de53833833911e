#include "scene3d/ZQJsRoot.h"

namespace {
// The newest root; each links to the one made before it.
ZQJsRootBase*& newestRoot() {
    static ZQJsRootBase* newest = nullptr;
    return newest;
}
}  // namespace

ZQJsRootBase::ZQJsRootBase() {
    m_previous = newestRoot();
    if (m_previous) m_previous->m_next = this;
    newestRoot() = this;
}

ZQJsRootBase::~ZQJsRootBase() {
    if (m_previous) m_previous->m_next = m_next;
    if (m_next) m_next->m_previous = m_previous;
    else newestRoot() = m_previous;
}

void ZQJsRootBase::dropAll() {
    for (ZQJsRootBase* root = newestRoot(); root; root = root->m_previous) root->drop();
}
