/*
 * Checks how a skeleton model keeps its tree of bone nodes: packed and read back, cloned, read
 * from malformed data, and turned into a posed Skeleton3D. Trees are built by hand with node() and
 * handed to the model through addRootNode, then compared as one line of text from treeText, so
 * that a lost id, a changed order or a wrong nesting shows directly in the failure message.
 * Malformed data is built as msgpack objects and takes the same trip through bytes as packed data
 * does.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ZQResourceTestBase.h"
#include "model/ZQPackTypeError.h"
#include "model/ZQPackValue.h"
#include "engine/3d/Skeleton3D.h"
#include "engine/base/PoolManager.h"
#include "schema/ZQModelSkeleton.h"

namespace {

// Only m[12], the x translation in cocos2d's column-major matrix, is set; the rest of the
// transform stays the identity, which treeText relies on when it looks for damaged matrices.
std::unique_ptr<cocos2d::NodeData> node(const std::string& id, float translation,
                                        std::vector<std::unique_ptr<cocos2d::NodeData>> children = {}) {
    auto made = std::make_unique<cocos2d::NodeData>();
    made->id = id;
    made->transform.m[12] = translation;
    // The node's list holds raw pointers, so each unique_ptr has to let go of its child; otherwise
    // the child would be deleted with the argument vector and the list would dangle.
    for (auto& child : children) made->children.push_back(child.release());
    return made;
}

// "root(1)[a(2), b(3)]": ids, x translations and children of a tree, in order.
std::string treeText(const cocos2d::NodeData& data) {
    std::string text = data.id + "(" + std::to_string(static_cast<int>(data.transform.m[12])) + ")";
    // A "!" after the translation marks a matrix whose first or last diagonal element is not 1, so
    // a transform that came back with only the right x translation still fails the comparison.
    if (data.transform.m[0] != 1 || data.transform.m[15] != 1) text += "!";
    if (data.children.empty()) return text;
    text += "[";
    for (size_t i = 0; i < data.children.size(); ++i) text += (i ? ", " : "") + treeText(*data.children[i]);
    return text + "]";
}

// Several roots are joined by "; ", and a skeleton without roots gives an empty text.
std::string treeText(const ZQModelSkeleton& skeleton) {
    std::string text;
    for (const cocos2d::NodeData* root : skeleton.rootNodes()) text += (text.empty() ? "" : "; ") + treeText(*root);
    return text;
}

class ZQSkeletonTest : public ZQResourceTestBase {
protected:
    // The tree that treeText shows as "root(1)[a(2), b(3)]"; different translations make swapped
    // siblings or a transform given to the wrong node visible.
    std::shared_ptr<ZQModelSkeleton> rootWithTwoChildren() {
        auto skeleton = ZQModelSkeleton::create();
        std::vector<std::unique_ptr<cocos2d::NodeData>> children;
        children.push_back(node("a", 2));
        children.push_back(node("b", 3));
        skeleton->addRootNode(node("root", 1, std::move(children)));
        return skeleton;
    }
    // Reads a skeleton whose "nodes" is what `nodes` builds.
    void readNodes(ZQModelSkeleton& skeleton, const std::function<msgpack_object(msgpack_zone*)>& nodes) {
        // The nodes are built in the zone of the writing context, so that they live until that
        // context has been turned into bytes.
        zqtest::throughBytes([&](ZQPackContext& c) { c.putObject("nodes", nodes(c.zone())); },
                             [&](ZQPackContext& c) { skeleton.unpackAttributes(c); });
    }
    // One node map holding a transform of `count` numbers.
    static msgpack_object nodeWithTransform(msgpack_zone* zone, unsigned count) {
        // With 16 numbers the map is a valid node; with another count it serves as malformed
        // input. The result is a "nodes" array with this map as its single element.
        ZQPackContext map(zone);
        map.putString("id", "n");
        std::vector<float> numbers(count, 1.0f);
        map.putFloats("transform", numbers.data(), count);
        msgpack_object nodes = zqpack::makeArray(zone, 1);
        nodes.via.array.ptr[0] = map.toObject(zone);
        return nodes;
    }
};

TEST_F(ZQSkeletonTest, TheBoneTreeSurvivesPacking) {
    auto skeleton = rootWithTwoChildren();
    skeleton->addRootNode(node("second", 4));
    auto read = ZQModelSkeleton::create();
    zqtest::throughBytes(
        [&](ZQPackContext& c) { skeleton->packAttributes(c); },
        [&](ZQPackContext& c) {
            // The packed form is looked at before the skeleton reads it, so that a mistake made
            // alike in writing and reading cannot cancel out. An ASSERT that fails in here leaves
            // only the lambda; the treeText comparison after it still runs.
            const msgpack_object_array& nodes = zqpack::asArray(*c.find("nodes"));
            ASSERT_EQ(nodes.size, 2u);
            ZQPackContext root;
            root.readMap(nodes.ptr[0]);
            EXPECT_EQ(zqpack::asArray(*root.find("transform"), 16).size, 16u);
            const msgpack_object_array& children = zqpack::asArray(*root.find("children"));
            ASSERT_EQ(children.size, 2u);
            ZQPackContext leaf;
            leaf.readMap(children.ptr[0]);
            EXPECT_NE(leaf.find("id"), nullptr);
            EXPECT_EQ(leaf.find("children"), nullptr) << "only nodes with children write them";
            read->unpackAttributes(c);
        });
    EXPECT_EQ(treeText(*read), "root(1)[a(2), b(3)]; second(4)");

    // A skeleton without roots writes no "nodes" key at all, rather than an empty array.
    auto empty = ZQModelSkeleton::create();
    zqtest::throughBytes([&](ZQPackContext& c) { empty->packAttributes(c); },
                         [&](ZQPackContext& c) { EXPECT_EQ(c.find("nodes"), nullptr); });
}

TEST_F(ZQSkeletonTest, ACopyIsATreeOfItsOwn) {
    auto skeleton = rootWithTwoChildren();
    auto copy = std::static_pointer_cast<ZQModelSkeleton>(skeleton->clone(false, false));
    // A nested child is changed, not the root, so a clone that copied the roots but shared their
    // children would change the original's text as well.
    copy->rootNodes()[0]->children[1]->id = "changed";
    EXPECT_EQ(treeText(*copy), "root(1)[a(2), changed(3)]");
    EXPECT_EQ(treeText(*skeleton), "root(1)[a(2), b(3)]");
}

TEST_F(ZQSkeletonTest, NodeMapsAreCheckedWhenRead) {
    auto skeleton = ZQModelSkeleton::create();
    // An empty map is a valid node: both keys are optional. Its text is "(0)", an empty id
    // followed by translation 0, without the "!" of a damaged matrix.
    readNodes(*skeleton, [](msgpack_zone* zone) {
        ZQPackContext bare(zone);
        msgpack_object nodes = zqpack::makeArray(zone, 1);
        nodes.via.array.ptr[0] = bare.toObject(zone);
        return nodes;
    });
    EXPECT_EQ(treeText(*skeleton), "(0)") << "no id and the identity transform";

    const struct {
        const char* what;
        std::function<msgpack_object(msgpack_zone*)> nodes;
    } malformed[] = {
        {"a transform of 12 numbers", [](msgpack_zone* zone) { return nodeWithTransform(zone, 12); }},
        {"nodes that are not an array", [](msgpack_zone*) { return zqpack::makeUInt(1); }},
        {"a node that is not a map",
         [](msgpack_zone* zone) {
             msgpack_object nodes = zqpack::makeArray(zone, 1);
             nodes.via.array.ptr[0] = zqpack::makeString(zone, "root");
             return nodes;
         }},
    };
    for (const auto& row : malformed)
        EXPECT_THROW(readNodes(*skeleton, row.nodes), msgpack::type_error) << row.what;
    // The skeleton still holds the bare node from the first read. This valid node makes two roots,
    // which also shows that none of the three refused reads left a root behind.
    readNodes(*skeleton, [](msgpack_zone* zone) { return nodeWithTransform(zone, 16); });
    EXPECT_EQ(skeleton->rootNodes().size(), 2u) << "read roots are appended";
}

// A chain of 200 bones, as long tails and ropes are rigged: each bone the only child of the
// one before and one unit out along x from it. Read back through the packed-data reader and
// copied, it makes a skeleton of 200 bones whose tip lies 200 units out.
TEST_F(ZQSkeletonTest, ALongBoneChainIsReadCopiedAndPosed) {
    constexpr int kBones = 200;
    auto chain = node("bone0", 1);
    // A plain pointer is enough to walk down the chain: each bone is owned by its parent's list,
    // and moving the unique_ptr of the first bone does not move the bones themselves.
    cocos2d::NodeData* tip = chain.get();
    for (int i = 1; i < kBones; ++i) {
        tip->children.push_back(node("bone" + std::to_string(i), 1).release());
        tip = tip->children.back();
    }
    auto skeleton = ZQModelSkeleton::create();
    skeleton->addRootNode(std::move(chain));
    auto read = ZQModelSkeleton::create();
    zqtest::roundTripAttributes(*skeleton, *read);
    auto copy = std::static_pointer_cast<ZQModelSkeleton>(read->clone(false, false));
    // Both are posed, since reading and cloning each build the tree in their own way and either
    // could lose or reorder bones.
    for (const auto& model : {read, copy}) {
        cocos2d::Skeleton3D* bones = cocos2d::Skeleton3D::create(model->rootNodes());
        ASSERT_NE(bones, nullptr);
        ASSERT_EQ(bones->getBoneCount(), static_cast<size_t>(kBones));
        // World matrices are worked out from the local ones here, each bone's from its parent's;
        // the tip's position below depends on it. 200 bones with a translation of 1 each add up to
        // x = 200.
        bones->updateBoneMatrix();
        cocos2d::Bone3D* last = bones->getBoneByName("bone" + std::to_string(kBones - 1));
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->getWorldMat().getTranslation(), cocos2d::Vec3(kBones, 0, 0));
        EXPECT_EQ(bones->getBoneByIndex(kBones - 1), last) << "bones stay parent before child";
    }
    // The skeletons from create() are autoreleased, and no director loop runs in this test to
    // drain the pool, so they are released here.
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
}

}  // namespace
