#pragma once

// A game folder of its own for tests that read mesh models' files: the working folder for
// the test's length, with "data/meshes", empty mesh caches and the log collected.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "common/ZQLog.h"
#include "engine/3d/Sprite3DCache.h"
#include "model/ZQAttributeString.h"
#include "scene3d/ZQPackedMeshFile.h"
#include "schema/ZQModelMesh.h"
#include "tests/engine/TempFolder.h"

class ZQMeshFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getcwd(m_savedFolder, sizeof m_savedFolder), nullptr);
        ASSERT_EQ(chdir(m_folder.path().c_str()), 0);
        ::mkdir("data", 0755);
        ::mkdir("data/meshes", 0755);
        clearCaches();
        zqSetLogSink([this](const std::string& line) { m_log.push_back(line); });
    }
    void TearDown() override {
        zqSetLogSink({});
        clearCaches();
        EXPECT_EQ(chdir(m_savedFolder), 0);
    }
    static void clearCaches() {
        clearPackedMeshCache();
        cocos2d::Sprite3DCache::getInstance()->removeAllSprite3DData();
    }
    // A mesh model of that id and extension, its file not written.
    static std::shared_ptr<ZQModelMesh> model(int id, const std::string& extension) {
        auto mesh = ZQModelMesh::create("Mesh " + std::to_string(id));
        mesh->setId(id);
        mesh->stringAttribute("Extension")->setValue(extension);
        return mesh;
    }
    // ... with its file holding `bytes`.
    std::shared_ptr<ZQModelMesh> model(int id, const std::string& extension, const std::vector<uint8_t>& bytes) {
        auto mesh = model(id, extension);
        m_folder.write(mesh->filePath(), std::string(bytes.begin(), bytes.end()));
        return mesh;
    }

    zqtest::TempFolder m_folder;
    char m_savedFolder[4096] = {};
    std::vector<std::string> m_log;
};
