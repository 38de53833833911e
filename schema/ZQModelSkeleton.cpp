/*
 * Copies, packs and unpacks the bone trees of a skeleton model. Each root is held by a unique_ptr
 * in m_roots, while the nodes below it are plain pointers in their parent's child list, so a
 * subtree lives and dies with its root. Packing builds nested maps in the context's zone, and
 * unpacking turns the same maps back into nodes and appends them as roots. The base class does its
 * own part first in both directions.
 */
#include "schema/ZQModelSkeleton.h"

#include <utility>
#include <vector>

#include "model/ZQPackContext.h"
#include "model/ZQPackValue.h"

namespace {

constexpr unsigned kTransformSize = 16;

// Trees are walked with a list of pending nodes rather than by recursion: a bone chain is as
// deep as its data makes it.
std::unique_ptr<cocos2d::NodeData> copyNode(const cocos2d::NodeData& source) {
    auto top = std::make_unique<cocos2d::NodeData>();
    std::vector<std::pair<const cocos2d::NodeData*, cocos2d::NodeData*>> pending{{&source, top.get()}};
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        to->id = from->id;
        to->transform = from->transform;
        // With the room reserved, push_back below cannot fail for lack of memory between making a
        // child and linking it to its parent, so no child is leaked.
        to->children.reserve(from->children.size());
        for (const cocos2d::NodeData* child : from->children) {
            // Children are linked in source order here, so taking the list from its end changes
            // only when a node is filled, not its place. With children A and B, B is filled first
            // but still comes second.
            to->children.push_back(new cocos2d::NodeData());
            pending.emplace_back(child, to->children.back());
        }
    }
    return top;
}

// A node as a nested map: "id", "transform" (16 numbers, column by column) and, when it
// has any, "children".
msgpack_object packNode(const cocos2d::NodeData& node, msgpack_zone* zone) {
    ZQPackContext map(zone);
    map.putString("id", node.id);
    map.putFloats("transform", node.transform.m, kTransformSize);
    // A leaf gets no "children" key, and readNode takes a missing key as no children.
    if (!node.children.empty()) {
        msgpack_object children = zqpack::makeArray(zone, static_cast<uint32_t>(node.children.size()));
        for (size_t i = 0; i < node.children.size(); ++i) children.via.array.ptr[i] = packNode(*node.children[i], zone);
        map.putObject("children", children);
    }
    return map.toObject(zone);
}

// Each node is attached to its parent as soon as it is made, so that a malformed node further
// on (a type error) leaves no node unowned.
std::unique_ptr<cocos2d::NodeData> readNode(const msgpack_object& object) {
    auto top = std::make_unique<cocos2d::NodeData>();
    std::vector<std::pair<const msgpack_object*, cocos2d::NodeData*>> pending{{&object, top.get()}};
    while (!pending.empty()) {
        const auto [from, node] = pending.back();
        pending.pop_back();
        ZQPackContext map;
        map.readMap(*from);
        map.getString("id", node->id);
        // Without a "transform" the node keeps the one its constructor gave it.
        if (const msgpack_object* transform = map.find("transform")) {
            const msgpack_object_array& numbers = zqpack::asArray(*transform, kTransformSize);
            for (unsigned i = 0; i < kTransformSize; ++i) node->transform.m[i] = zqpack::asFloat(numbers.ptr[i]);
        }
        if (const msgpack_object* children = map.find("children")) {
            const msgpack_object_array& array = zqpack::asArray(*children);
            node->children.reserve(array.size);
            for (uint32_t i = 0; i < array.size; ++i) {
                node->children.push_back(new cocos2d::NodeData());
                // The list borrows both pointers: the packed array must stay in place until the
                // loop ends, and the node is a separate heap object that does not move when a
                // child list grows.
                pending.emplace_back(&array.ptr[i], node->children.back());
            }
        }
    }
    return top;
}

}  // namespace

ZQBaseModelSkeleton::ZQBaseModelSkeleton(const ZQBaseModelSkeleton& source) : ZQModel(source) {
    // The unique_ptr roots cannot be copied by a defaulted constructor, so each tree is duplicated
    // by hand.
    for (const auto& root : source.m_roots) m_roots.push_back(copyNode(*root));
}

std::vector<cocos2d::NodeData*> ZQBaseModelSkeleton::rootNodes() const {
    std::vector<cocos2d::NodeData*> roots;
    roots.reserve(m_roots.size());
    for (const auto& root : m_roots) roots.push_back(root.get());
    return roots;
}

void ZQBaseModelSkeleton::addRootNode(std::unique_ptr<cocos2d::NodeData> node) {
    // A null node is dropped, so the other methods can dereference each root without a check.
    if (node) m_roots.push_back(std::move(node));
}

void ZQBaseModelSkeleton::collectKeys() {
    ZQModel::collectKeys();
    // These are the names used by packAttributes and packNode; a key added there belongs in this
    // list too.
    for (const char* key : {"nodes", "id", "transform", "children"}) zqCollectKey(key);
}

void ZQBaseModelSkeleton::packAttributes(ZQPackContext& context) {
    ZQModel::packAttributes(context);
    msgpack_zone* zone = context.zone();
    if (m_roots.empty()) return;
    msgpack_object nodes = zqpack::makeArray(zone, static_cast<uint32_t>(m_roots.size()));
    for (size_t i = 0; i < m_roots.size(); ++i) nodes.via.array.ptr[i] = packNode(*m_roots[i], zone);
    context.putObject("nodes", nodes);
}

void ZQBaseModelSkeleton::unpackAttributes(ZQPackContext& context) {
    ZQModel::unpackAttributes(context);
    const msgpack_object* nodes = context.find("nodes");
    if (!nodes) return;
    const msgpack_object_array& array = zqpack::asArray(*nodes);
    // Roots are appended to those already present. If the third tree has a type error, the first
    // two stay in the model.
    for (uint32_t i = 0; i < array.size; ++i) m_roots.push_back(readNode(array.ptr[i]));
}
