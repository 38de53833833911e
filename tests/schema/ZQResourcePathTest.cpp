/*
 * Pins the relative file paths and the frame name that resource models build from their id and,
 * for sprites and meshes, from an extension attribute. The tests compare strings and write no
 * resource files. The helper sets the id and the extension before the path is asked for, since
 * both go into it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ZQResourceTestBase.h"
#include "model/ZQAttributeString.h"
#include "schema/ZQModelAtlas.h"
#include "schema/ZQModelFont.h"
#include "schema/ZQModelKeyframeAnimation.h"
#include "schema/ZQModelMesh.h"
#include "schema/ZQModelSound.h"
#include "schema/ZQModelSprite.h"

namespace {

class ZQResourcePathTest : public ZQResourceTestBase {
protected:
    // A model of the class with the given id and, when not null, the given text under the
    // attribute that names the file's extension.
    template <class T>
    std::shared_ptr<T> make(int id, const char* extensionAttribute = nullptr, const char* extension = nullptr) {
        auto model = T::create();
        model->setId(id);
        // A null attribute name leaves the class's default extension in place. An empty extension
        // text is still set, so it tests an empty extension and not the default.
        if (extensionAttribute) model->stringAttribute(extensionAttribute)->setValue(extension);
        return model;
    }
};

TEST_F(ZQResourcePathTest, ResourceFilesAreNamedByModelId) {
    // The rows hold functions, so a model is made when its row is checked. Without a given text,
    // sprites end in png and meshes in obj; an empty text keeps the dot, as in
    // "ZQModelSprite_ID31.".
    const struct {
        std::function<std::string()> path;
        const char* expected;
    } rows[] = {
        {[&] { return make<ZQModelFont>(7)->filePath(); }, "data/fonts/ZQModelFont_ID7.fnt"},
        {[&] { return make<ZQModelSound>(3)->filePath(); }, "data/sounds/ZQModelSound_ID3.mp3"},
        {[&] { return make<ZQModelSprite>(31)->filePath(); }, "data/images/ZQModelSprite_ID31.png"},
        {[&] { return make<ZQModelSprite>(31)->effectsFilePath(); }, "data/effects/ZQModelSprite_ID31.png"},
        {[&] { return make<ZQModelSprite>(31)->frameName(); }, "ZQModelSprite_ID31"},
        {[&] { return make<ZQModelSprite>(31, "Format", "jpg")->filePath(); }, "data/images/ZQModelSprite_ID31.jpg"},
        {[&] { return make<ZQModelSprite>(31, "Format", "jpg")->effectsFilePath(); },
         "data/effects/ZQModelSprite_ID31.jpg"},
        {[&] { return make<ZQModelSprite>(31, "Format", "")->filePath(); }, "data/images/ZQModelSprite_ID31."},
        {[&] { return make<ZQModelAtlas>(4)->filePath(); }, "data/atlases/atlas_ID4.png"},
        {[&] { return make<ZQModelAtlas>(4)->plistFilePath(); }, "data/atlases/atlas_ID4.plist"},
        {[&] { return make<ZQModelMesh>(40)->filePath(); }, "data/meshes/ZQModelMesh_ID40.obj"},
        {[&] { return make<ZQModelMesh>(40, "Extension", "pack_mesh")->filePath(); },
         "data/meshes/ZQModelMesh_ID40.pack_mesh"},
        {[&] { return make<ZQModelKeyframeAnimation>(5)->filePath(); },
         "data/animations/ZQModelKeyframeAnimation_ID5.pack_animation"},
    };
    for (const auto& row : rows) EXPECT_EQ(row.path(), row.expected);
}

// Extensions come from game data and are pasted into paths: one that could climb out of
// the resource folder or name another file is left out.
TEST_F(ZQResourcePathTest, AnExtensionThatIsNotAPlainWordIsLeftOut) {
    // The samples cover slash, backslash, dot and space. The whole text is dropped and not trimmed
    // to its good part: "png/x" ends in a bare dot, just like an empty extension, and not in
    // ".png".
    for (const char* extension : {"png/../../../etc/passwd", "..", "png/x", "a.b", "png\\x", "p n g"}) {
        SCOPED_TRACE(extension);
        EXPECT_EQ(make<ZQModelSprite>(31, "Format", extension)->filePath(), "data/images/ZQModelSprite_ID31.");
        EXPECT_EQ(make<ZQModelMesh>(40, "Extension", extension)->filePath(), "data/meshes/ZQModelMesh_ID40.");
    }
}

TEST_F(ZQResourcePathTest, ACopyNamesTheFileOfItsOwnId) {
    auto font = make<ZQModelFont>(7);
    // clone returns a more general pointer, so the cast is needed to reach filePath.
    auto copy = std::static_pointer_cast<ZQModelFont>(font->clone(false, false));
    // The expected path uses the id the copy reports and not the 7 of the source, so a path
    // carried over from the source would not match a copy with a new id.
    EXPECT_EQ(copy->filePath(), "data/fonts/ZQModelFont_ID" + std::to_string(copy->id()) + ".fnt");
}

}  // namespace
