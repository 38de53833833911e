// Games whose models share their children, loaded through the controller: chains, diamonds
// and layers in which every model is a child of every model of the layer above. Each
// parent lists its children and each child its parents, the nesting guard remembers every
// model's depth and height, and it still refuses a loop and nesting beyond its limit, all
// at the cost of the links, however many paths they make.
#include <functional>
#include <map>

#include "model/ZQLoadingTestBase.h"
#include "model/ZQPackContext.h"
#include "model/ZQPackKeyNames.h"
#include "model/ZQPackValue.h"

namespace {

// A fixture model whose data names the children its test gives, by id, whatever it holds in
// code: so data can ask for links that the guard refuses (a loop, a chain too deep), which
// models linked in code never hold. It is written, and loads, as a fixture model.
class ZQShapeModel : public ZQFixtureModel {
public:
    using ZQFixtureModel::ZQFixtureModel;
    static std::shared_ptr<ZQShapeModel> create(const std::string& name) { return zqMakeModel<ZQShapeModel>(name); }

    std::vector<int> childIds;

    void collectKeys() override {
        ZQFixtureModel::collectKeys();
        zqCollectKey("children");
    }
    void packConnections(ZQPackContext& context) override {
        ZQFixtureModel::packConnections(context);
        if (childIds.empty()) return;
        msgpack_object ids = zqpack::makeArray(context.zone(), static_cast<uint32_t>(childIds.size()));
        for (size_t i = 0; i < childIds.size(); ++i) ids.via.array.ptr[i] = zqpack::makeUInt(static_cast<unsigned>(childIds[i]));
        context.putObject(zqkey::children(), ids);
    }
};

// A link from a parent to a child, each model named by its place in the shape: layer after
// layer, each layer in order.
struct Link {
    int parent;
    int child;
};

// Which layers are made first, and so have the lower ids and are read and linked first.
enum class Made { kTopDown, kBottomUp, kEvenLayersFirst };

enum class Refusal { kNone, kLoop, kTooDeep };

struct ShapeCase {
    const char* name;
    std::vector<int> widths;  // models per layer, from the top
    Made made;
    std::vector<Link> extraLinks = {};  // after the layers' links in the parent's data
    std::vector<Link> refused = {};
    Refusal refusal = Refusal::kNone;
};

std::vector<int> layers(int count, int width) { return std::vector<int>(static_cast<size_t>(count), width); }

// Every link from the layer of `width` models that starts at `first` to the layer below it.
std::vector<Link> linksBelowLayer(int first, int width) {
    std::vector<Link> links;
    for (int parent = first; parent < first + width; ++parent)
        for (int child = first + width; child < first + 2 * width; ++child) links.push_back({parent, child});
    return links;
}

constexpr int kLimit = ZQModel::kMaxTreeDepth;

class ZQSharedChildrenLoadingTest : public ZQLoadingTestBase {
protected:
    // Builds the shape's models in the case's order, writes them as a game, loads it (at
    // most the bound of steps) and returns the loaded models in shape order; the links the
    // data asks for, per parent, go to `asked`.
    std::vector<std::shared_ptr<ZQModel>> loadShape(const ShapeCase& shape, std::vector<std::vector<int>>& asked) {
        std::vector<int> firstOfLayer{0};
        for (int width : shape.widths) firstOfLayer.push_back(firstOfLayer.back() + width);
        const int layerCount = static_cast<int>(shape.widths.size());
        std::vector<int> layerOrder;
        for (int layer = 0; layer < layerCount; ++layer) layerOrder.push_back(layer);
        if (shape.made == Made::kBottomUp) std::reverse(layerOrder.begin(), layerOrder.end());
        if (shape.made == Made::kEvenLayersFirst)
            std::stable_partition(layerOrder.begin(), layerOrder.end(), [](int layer) { return layer % 2 == 0; });

        std::vector<std::shared_ptr<ZQShapeModel>> made(static_cast<size_t>(firstOfLayer.back()));
        for (int layer : layerOrder)
            for (int i = firstOfLayer[layer]; i < firstOfLayer[layer + 1]; ++i)
                made[i] = ZQShapeModel::create("Model " + std::to_string(i));

        asked.assign(made.size(), {});
        for (int layer = 0; layer + 1 < layerCount; ++layer)
            for (int parent = firstOfLayer[layer]; parent < firstOfLayer[layer + 1]; ++parent)
                for (int child = firstOfLayer[layer + 1]; child < firstOfLayer[layer + 2]; ++child)
                    asked[parent].push_back(child);
        for (const Link& link : shape.extraLinks) asked[link.parent].push_back(link.child);

        ZQGameWriter writer;
        for (size_t i = 0; i < made.size(); ++i) {
            for (int child : asked[i]) made[i]->childIds.push_back(made[child]->id());
            writer.addModel(made[i]);
        }
        const ZQGameWriter::Files files = writer.build();
        ZQGameWriter::writeLoose(files, "data");

        EXPECT_EQ(loadGame(Form::kLoose), ZQLoadStepResult::kFinished);

        std::vector<std::shared_ptr<ZQModel>> loaded;
        for (const auto& model : made) loaded.push_back(controller()->getModel(model->id()));
        return loaded;
    }

    // The children, parents, depths and heights the loaded models must have: the links
    // asked for, less the refused ones, with parents in the order their maps were read.
    void expectLinks(const ShapeCase& shape, const std::vector<std::vector<int>>& asked,
                     const std::vector<std::shared_ptr<ZQModel>>& loaded) {
        const size_t count = loaded.size();
        std::vector<std::vector<int>> children(count);
        std::vector<std::vector<int>> parents(count);
        for (size_t parent = 0; parent < count; ++parent)
            for (int child : asked[parent]) {
                const bool refused = std::any_of(shape.refused.begin(), shape.refused.end(), [&](const Link& link) {
                    return link.parent == static_cast<int>(parent) && link.child == child;
                });
                if (refused) continue;
                children[parent].push_back(child);
                parents[child].push_back(static_cast<int>(parent));
            }
        auto byId = [&](int a, int b) { return loaded[a]->id() < loaded[b]->id(); };
        for (auto& list : parents) std::sort(list.begin(), list.end(), byId);

        std::vector<int> depth(count, -1);
        std::vector<int> height(count, -1);
        std::function<int(int)> depthOf = [&](int model) {
            if (depth[model] < 0) {
                depth[model] = 0;
                for (int parent : parents[model]) depth[model] = std::max(depth[model], depthOf(parent) + 1);
            }
            return depth[model];
        };
        std::function<int(int)> heightOf = [&](int model) {
            if (height[model] < 0) {
                height[model] = 0;
                for (int child : children[model]) height[model] = std::max(height[model], heightOf(child) + 1);
            }
            return height[model];
        };
        for (size_t i = 0; i < count; ++i) {
            depthOf(static_cast<int>(i));
            heightOf(static_cast<int>(i));
        }

        auto indexes = [&](const std::vector<std::shared_ptr<ZQModel>>& models) {
            std::vector<int> result;
            for (const auto& model : models)
                result.push_back(static_cast<int>(std::find(loaded.begin(), loaded.end(), model) - loaded.begin()));
            return result;
        };
        std::vector<std::vector<int>> loadedChildren;
        std::vector<std::vector<int>> loadedParents;
        std::vector<int> loadedDepth;
        std::vector<int> loadedHeight;
        for (size_t i = 0; i < count; ++i) {
            ASSERT_NE(loaded[i], nullptr) << "model " << i;
            loadedChildren.push_back(indexes(loaded[i]->children()));
            loadedParents.push_back(indexes(loaded[i]->parents()));
            loadedDepth.push_back(loaded[i]->treeDepth());
            loadedHeight.push_back(loaded[i]->treeHeight());
        }
        EXPECT_EQ(loadedChildren, children);
        EXPECT_EQ(loadedParents, parents);
        EXPECT_EQ(loadedDepth, depth);
        EXPECT_EQ(loadedHeight, height);
    }

    void expectRefusals(const ShapeCase& shape, const std::vector<std::shared_ptr<ZQModel>>& loaded) {
        const std::string reason = shape.refusal == Refusal::kLoop ? "would contain itself"
                                                                   : "would nest deeper than " + std::to_string(kLimit);
        int lines = 0;
        for (const std::string& line : logLines) lines += line.rfind("[ZQModel] insertChild - refused", 0) == 0;
        EXPECT_EQ(lines, static_cast<int>(shape.refused.size()));
        for (const Link& link : shape.refused) {
            const std::string line =
                "[ZQModel] insertChild - refused: model " + std::to_string(loaded[link.child]->id()) + " " + reason;
            EXPECT_TRUE(logged(line)) << line;
        }
    }

    void loadAndCheck(const ShapeCase& shape) {
        SCOPED_TRACE(shape.name);
        std::vector<std::vector<int>> asked;
        const std::uint64_t recountedBefore = ZQModel::modelsRecounted();
        const auto loaded = loadShape(shape, asked);
        // A load removes no link, so every remembered depth and height stays exact and a
        // refusal walks no model, however many lie above and below it: counted again for
        // each refusal, wide layers too deep once held a load for a minute.
        EXPECT_EQ(ZQModel::modelsRecounted() - recountedBefore, 0u) << "models walked to refuse links";
        expectLinks(shape, asked, loaded);
        expectRefusals(shape, loaded);
    }
};

TEST_F(ZQSharedChildrenLoadingTest, SharedChildrenLoadWithEveryLinkOnBothSides) {
    const ShapeCase shapes[] = {
        {"a chain", layers(12, 1), Made::kTopDown},
        {"a diamond", {1, 2, 1}, Made::kBottomUp},
        {"a diamond, its halves joined last", {1, 2, 1}, Made::kEvenLayersFirst},
        {"a chain as deep as allowed", layers(kLimit + 1, 1), Made::kEvenLayersFirst},
        {"layers of two, linked from the top", layers(30, 2), Made::kTopDown},
        {"layers of two, linked from the bottom", layers(30, 2), Made::kBottomUp},
        {"layers of two, linked in pieces", layers(30, 2), Made::kEvenLayersFirst},
        {"layers of three, as deep as allowed", layers(kLimit + 1, 3), Made::kTopDown},
        // A shortcut from the top to the bottom adds a path but no depth.
        {"layers with a shortcut", layers(20, 2), Made::kBottomUp, {{0, 39}}},
    };
    for (const ShapeCase& shape : shapes) {
        controller()->clear();
        loadAndCheck(shape);
    }
}

TEST_F(ZQSharedChildrenLoadingTest, TheGuardRefusesLoopsAndNestingBeyondItsLimitWhateverTheOrder) {
    const int deepest = kLimit + 1;  // the index of the model one link too deep
    constexpr int kWide = 30;  // models in each of the wide layers
    const ShapeCase shapes[] = {
        {"a chain too deep, linked from the top", layers(kLimit + 2, 1), Made::kTopDown, {},
         {{kLimit, deepest}}, Refusal::kTooDeep},
        {"a chain too deep, linked from the bottom", layers(kLimit + 2, 1), Made::kBottomUp, {},
         {{0, 1}}, Refusal::kTooDeep},
        // Pieces of two: the join that would pass the limit is the last one.
        {"a chain too deep, linked in pieces", layers(kLimit + 2, 1), Made::kEvenLayersFirst, {},
         {{kLimit - 1, kLimit}}, Refusal::kTooDeep},
        {"layers too deep", layers(kLimit + 2, 2), Made::kTopDown, {},
         {{2 * kLimit, 2 * deepest}, {2 * kLimit, 2 * deepest + 1},
          {2 * kLimit + 1, 2 * deepest}, {2 * kLimit + 1, 2 * deepest + 1}},
         Refusal::kTooDeep},
        {"wide layers too deep, linked from the top", layers(kLimit + 2, kWide), Made::kTopDown, {},
         linksBelowLayer(kLimit * kWide, kWide), Refusal::kTooDeep},
        {"wide layers too deep, linked from the bottom", layers(kLimit + 2, kWide), Made::kBottomUp, {},
         linksBelowLayer(0, kWide), Refusal::kTooDeep},
        {"a model its own child", {1, 2, 1}, Made::kTopDown, {{3, 3}}, {{3, 3}}, Refusal::kLoop},
        {"the bottom a parent of the top", layers(30, 2), Made::kTopDown, {{59, 0}}, {{59, 0}}, Refusal::kLoop},
        // Read first, the link up is made while the top has no children; the links that
        // would close the loop come later.
        {"the bottom a parent of the top, linked from the bottom", layers(30, 2), Made::kBottomUp, {{59, 0}},
         {{0, 2}, {0, 3}}, Refusal::kLoop},
    };
    for (const ShapeCase& shape : shapes) {
        controller()->clear();
        loadAndCheck(shape);
    }
}

}  // namespace
