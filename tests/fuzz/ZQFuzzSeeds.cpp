// Writes the seed corpus of each fuzz target: zq_fuzz_seeds <folder> fills <folder>/<target>.
// The seeds are made by the same writers as the tests' fixtures, so no binary is committed.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "model/ZQPackagePassword.h"
#include "tests/fuzz/ZQFuzzGame.h"
#include "tests/fuzz/ZQFuzzResources.h"
#include "tests/fuzz/ZQGameFolderInput.h"
#include "tests/fuzz/ZQLoadingFuzzSeeds.h"
#include "tests/support/ZQKeyListWriter.h"
#include "tests/support/ZQAnimationFileWriter.h"
#include "tests/support/ZQPackedMeshWriter.h"
#include "tests/support/ZQZipWriter.h"
#include "tests/engine/support/ObjModelWriter.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// The key names put into the key lists of both the key list seeds and the package seeds.
const std::vector<std::string> kNames = {"value", "id", "Class Name", "User ID", "Position", "Size"};

// The parent folder must exist, as opening a stream does not create it; main makes it before
// calling a seed function.
void writeFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// fuzz_key_list input: one byte giving the "User ID" length, the "User ID", then the file.
void keyListSeeds(const fs::path& folder) {
    // The IDs cover digits, leading spaces, no characters at all and letters only.
    const std::string userIds[] = {"12345", "  7abc", "", "abc"};
    int n = 0;
    for (const std::string& userId : userIds) {
        // The length has a single byte, so an ID added here can have at most 255 characters. For
        // "12345" the seed starts with the byte 5, the five characters follow, and the key list
        // begins at byte 6.
        Bytes seed = {static_cast<unsigned char>(userId.size())};
        seed.insert(seed.end(), userId.begin(), userId.end());
        // The list is made with the same ID that stands in front of it, so the two halves of the
        // seed belong together.
        const Bytes keys = ZQKeyListWriter(userId).keysPack(kNames);
        seed.insert(seed.end(), keys.begin(), keys.end());
        writeFile(folder / ("keys" + std::to_string(n++)), seed);
    }
}

// Writes the same three files and one folder in four archives, so that the seeds differ only in
// encryption and compression.
void packageSeeds(const fs::path& folder) {
    const std::string password = packagePassword(packageKey());
    const Bytes keys = ZQKeyListWriter("12345").keysPack(kNames);
    // A long run of one byte, which deflate shrinks greatly, so stored and deflated sizes differ
    // clearly.
    const Bytes data(300, 0x81);
    struct Package {
        const char* name;
        ZQZipEncryption encryption;
        ZQZipCompression compression;
    };
    // The two pkware rows differ in compression alone, giving one encrypted archive whose contents
    // need no inflating.
    const Package packages[] = {
        {"plain", ZQZipEncryption::None, ZQZipCompression::Deflate},
        {"pkware", ZQZipEncryption::Pkware, ZQZipCompression::Deflate},
        {"pkware-stored", ZQZipEncryption::Pkware, ZQZipCompression::Store},
        {"aes", ZQZipEncryption::Aes256, ZQZipCompression::Deflate},
    };
    for (const Package& p : packages) {
        ZQZipWriter writer(p.encryption, password);
        writer.addFolder("data/");
        writer.addFile("Keys.pack", keys, p.compression);
        writer.addFile("ZQModelFont.0.attributes.pack", data, p.compression);
        // An entry without content, inside the folder entry added above.
        writer.addFile("data/ZQModelFont.0.connections.pack", {}, p.compression);
        writer.write((folder / p.name).string());
    }
}

void writeText(const fs::path& path, const std::string& text) { writeFile(path, Bytes(text.begin(), text.end())); }

// fuzz_game_folder input: the sample game whole, and without its later files.
void gameFolderSeeds(const fs::path& folder) {
    const auto& game = zqFuzzGame();
    writeFile(folder / "whole", zqJoinGameFolderInput(game));
    // Integer division rounds down, so seven files would leave the first three. The order of the
    // writer's files decides which ones are missing.
    ZQGameWriter::Files firstHalf(game.begin(), game.begin() + static_cast<std::ptrdiff_t>(game.size() / 2));
    writeFile(folder / "half", zqJoinGameFolderInput(firstHalf));
}

// The two formats name the same facts with different keys, such as "frame" and "textureRect", so
// each needs its own seed. Both point to page.png, and their 1 x 1 frames fit that image exactly.
// Only the format 3 frame is rotated.
void atlasSeeds(const fs::path& folder) {
    writeText(folder / "format2",
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
              "<key>ZQModelSprite_ID1</key><dict><key>frame</key><string>{{0,0},{1,1}}</string>"
              "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
              "<key>sourceSize</key><string>{1,1}</string></dict></dict>"
              "<key>metadata</key><dict><key>format</key><integer>2</integer>"
              "<key>textureFileName</key><string>page.png</string></dict></dict></plist>");
    writeText(folder / "format3",
              "<plist><dict><key>frames</key><dict><key>a</key><dict><key>textureRect</key>"
              "<string>{{0,0},{1,1}}</string><key>spriteOffset</key><string>{0,0}</string>"
              "<key>textureRotated</key><true/><key>spriteSourceSize</key><string>{1,1}</string></dict></dict>"
              "<key>metadata</key><dict><key>format</key><integer>3</integer>"
              "<key>realTextureFileName</key><string>page.png</string></dict></dict></plist>");
}

// The characters 65 and 86 are 'A' and 'V', the glyph and the kerning pair that the font target
// asks for after loading. The counts match the lines that follow them.
void fontSeeds(const fs::path& folder) {
    writeText(folder / "font",
              "info face=\"t\" size=8\ncommon lineHeight=8 base=7 scaleW=1 scaleH=1 pages=1\n"
              "page id=0 file=\"page.png\"\nchars count=2\n"
              "char id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=2 page=0\n"
              "char id=86 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=2 page=0\n"
              "kernings count=1\nkerning first=65 second=86 amount=-1\n");
}

// An icon of one entry: the page PNG, or a 2 x 2 bitmap of 32 bits.
void iconSeeds(const fs::path& folder) {
    // Puts the icon directory in front of an image. The fixed start has 14 bytes, and the size and
    // the offset add 4 each, so the image begins at byte 22, the offset written below.
    auto icon = [](const Bytes& image) {
        Bytes b = {0, 0, 1, 0, 1, 0, 2, 2, 0, 0, 1, 0, 32, 0};
        // The size goes in with its lowest byte first: 64 becomes 64, 0, 0, 0.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(image.size() >> (8 * i)));
        b.insert(b.end(), {22, 0, 0, 0});
        b.insert(b.end(), image.begin(), image.end());
        return b;
    };
    const auto& png = zqFuzzPagePng();
    writeFile(folder / "png", icon(Bytes(png.begin(), png.end())));
    // The height reads 4 for a picture of 2 rows, because a bitmap in an icon counts its colour
    // rows and its mask rows together.
    Bytes dib = {40, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 1, 0, 32, 0};
    dib.resize(40, 0);
    // After the 40-byte header come 2 x 2 pixels of 4 bytes, making 16, and two mask rows padded
    // to 4 bytes, making 8. The image is thus 64 bytes long. Growing the vector leaves the header
    // as it is.
    dib.resize(40 + 16 + 8, 0x7f);
    writeFile(folder / "bitmap", icon(dib));
}

void imageSeeds(const fs::path& folder) {
    const auto& png = zqFuzzPagePng();
    writeFile(folder / "png", Bytes(png.begin(), png.end()));
}

// fuzz_packed_mesh input: a box with normals and texture coordinates, a skinned triangle.
void packedMeshSeeds(const fs::path& folder) {
    writeFile(folder / "box", ZQPackedMeshWriter::box(1, 2, 3).pack());
    // Nine coordinates make three corners, and the three indices join them into one triangle.
    ZQPackedMeshWriter skinned = ZQPackedMeshWriter::positions({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2});
    // The round brackets matter: they give sixteen floats of 1, where braces would give the two
    // floats 16 and 1.
    skinned.bones = std::vector<ZQPackedMeshWriter::Bone>{{"root", std::vector<float>(16, 1.0f)}};
    writeFile(folder / "skinned", skinned.pack());
}

// fuzz_obj_mesh input: a textured box with its material library, two objects of two
// materials, a small grid, polygons of every size with relative indices, and vertex weights.
void objMeshSeeds(const fs::path& folder) {
    zqtest::ObjModelWriter box;
    box.materials = {{"Stone", 0.5f, 0.5f, 0.5f, "stone.png"}};
    box.addBox("Crate", "Stone", {-1, -1, -1}, {1, 1, 1});
    // Model and material library share one seed, parted by the line "#mtl", which OBJ syntax
    // itself treats as a comment.
    writeText(folder / "box", box.obj("box.mtl") + "\n#mtl\n" + box.mtl());
    zqtest::ObjModelWriter pair;
    // The first texture entry carries a scale option before its file name, and the second material
    // has no texture.
    pair.materials = {{"Stone", 1, 1, 1, "-s 2 2 1 stone.png"}, {"Moss", 0.2f, 0.8f, 0.3f, ""}};
    pair.addBox("Base", "Stone", {-1, 0, -1}, {1, 1, 1});
    // The upper box starts at y = 1, where the lower one ends, so the two touch.
    pair.addBox("Top", "Moss", {-1, 1, -1}, {1, 2, 1});
    writeText(folder / "pair", pair.obj("pair.mtl") + "\n#mtl\n" + pair.mtl());
    zqtest::ObjModelWriter grid;
    grid.addGrid("Field", 4, 2.0f);
    // The grid has no materials, so no library part follows it.
    writeText(folder / "grid", grid.obj());
    // Negative indices count back from the newest vertex: with five vertices, -4 -3 -2 -1 means 2
    // 3 4 5. The faces have three, four and five corners, and the line, point and smoothing
    // statements at the end are not faces.
    writeText(folder / "polygons", "g poly\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv -1 1 0\nvt 0 0\nvn 0 0 1\n"
                                   "f 1 2 3\nf -4 -3 -2 -1\nf 1/1/1 2/1/1 3/1/1 4/1/1 5/1/1\nl 1 2\np 3\ns 1\n");
    // The first vw line gives vertex 0 two weights of 0.5, which add up to 1. The second starts
    // with a tab, and the third has a negative joint number.
    writeText(folder / "weights", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvw 0 0 0.5 1 0.5\n\tvw 1 2 1\nvw 2 -1 1\nf 1 2 3\n");
}

// fuzz_animation_file input: a clip in the current format and one in the older format.
void animationFileSeeds(const fs::path& folder) {
    ZQAnimationFileWriter clip;
    // The second key leaves out its rotation, so the three curves do not all have the same number
    // of keys.
    clip.nodes = {{"arm", {{0.0f, std::vector<float>{0, 0, 0}, std::vector<float>{0, 0, 0, 1}, std::vector<float>{1, 1, 1}},
                           {1.0f, std::vector<float>{1, 2, 3}, std::nullopt, std::vector<float>{2, 2, 2}}}}};
    writeFile(folder / "current", clip.pack());
    // Clearing the version is the only change between the two seeds; the nodes stay the same.
    clip.version.reset();
    writeFile(folder / "legacy", clip.pack());
}

// fuzz_world_entry input: each world untouched, then each world with numbers spread over
// its models set to one value a careless author might leave (huge, infinite, NaN, negative).
void worldEntrySeeds(const fs::path& folder) {
    // These are the bits of 32-bit floats: huge is about 3.4e38, just below the largest finite
    // float, minusHuge is the same with the sign bit set, and large is about 1e20.
    const uint32_t nan = 0x7fc00000u, infinity = 0x7f800000u, huge = 0x7f7fc99eu, minusHuge = 0xff7fc99eu,
                   large = 0x60ad78ecu, minusOne = 0xbf800000u;
    for (unsigned char world : {0, 1}) {
        // The world number is the whole seed here. to_string takes it as an integer, so the names
        // are plain0 and plain1.
        writeFile(folder / ("plain" + std::to_string(world)), Bytes{world});
        for (uint32_t bits : {nan, infinity, huge, minusHuge, large, minusOne}) {
            Bytes seed = {world};
            // Each round adds six bytes, two of index and four of value, so a seed has 1 + 48 * 6
            // = 289 bytes.
            for (unsigned i = 0; i < 48; ++i) {
                // Steps of 53 reach from 0 to 2491, which needs the two index bytes: 2491 is
                // written as 0xbb, 0x09.
                const unsigned index = i * 53;
                seed.push_back(static_cast<unsigned char>(index));
                seed.push_back(static_cast<unsigned char>(index >> 8));
                // The lowest byte comes first, so infinity is written as 00 00 80 7f.
                for (int b = 0; b < 4; ++b) seed.push_back(static_cast<unsigned char>(bits >> (8 * b)));
            }
            char name[32];
            // A name such as "spread1-bf800000" takes 16 characters and its end mark, well within
            // the buffer.
            std::snprintf(name, sizeof name, "spread%u-%08x", world, bits);
            writeFile(folder / name, seed);
        }
    }
}

// Each "_count" entry agrees with the numbered entries beside it, so a list changed here needs
// both changed. Angle brackets inside a value are written as entities to keep the XML well formed.
// The last number of the refill entry, 3999999000, is above the signed 32-bit range but within the
// unsigned one.
void storeSeeds(const fs::path& folder) {
    writeText(folder / "store",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot>\n"
              "  <entry key=\"KR_Version\" value=\"3.1\" />\n"
              "  <entry key=\"ZQP_Scores\" value=\"&lt;zqp_score_global&gt;:3 0 0 0 0 0 0 0 0;W:12 1.5e+08 0 3 4 1 1 2 3 -5 6 0\" />\n"
              "  <entry key=\"ZQP_LockStates\" value=\"Level 1:0;Level 2:1\" />\n"
              "  <entry key=\"PZQ_Checkpoints\" value=\"W:1.5 2 3 -4 100.25 7\" />\n"
              "  <entry key=\"ZQP_RefillPowerup_count\" value=\"1\" />\n"
              "  <entry key=\"ZQP_RefillPowerup_0\" value=\"4:3:60:3999999000\" />\n"
              "  <entry key=\"ZQP_Inventory_count\" value=\"1\" />\n"
              "  <entry key=\"ZQP_Inventory_0\" value=\"4:2\" />\n"
              "  <entry key=\"ZQP_Characters_count\" value=\"1\" />\n"
              "  <entry key=\"ZQP_Character_0\" value=\"0:1\" />\n"
              "  <entry key=\"ZQP_selectedCharacter\" value=\"0\" />\n"
              "  <entry key=\"ZQP_fullscreen\" value=\"true\" />\n"
              "  <entry key=\"SettingsJS\" value=\"{}\" />\n"
              "</userDefaultRoot>\n");
}

// fuzz_settings_json input: settings texts as games keep them, with texts, numbers at
// their edges, nesting, escapes and characters of every width.
void settingsJsonSeeds(const fs::path& folder) {
    // The zero character is spelled as a JSON escape, since a real one would end the C string
    // early. The numbers include 5e-324, the smallest double above zero, and an integer of thirty
    // digits that no 64-bit type holds. The last text is not JSON at all.
    const std::pair<const char*, const char*> texts[] = {
        {"counters", "{\"runs\":3,\"volume\":0.5,\"music\":true,\"level\":null}"},
        {"names", "{\"player\":\"Zo\xc3\xab\",\"city\":\"\\u6771\\u4eac\",\"quote\":\"a\\\"b<&>\"}"},
        {"numbers", "[1e308,-0,5e-324,123456789012345678901234567890,-1.5]"},
        {"nested", "{\"a\":{\"b\":[[],{},[{\"c\":[1,[2,[3]]]}]]}}"},
        {"controls", "{\"t\":\"tab\\there\\nline\\u0001\\u0000\"}"},
        {"not json", "settings=1;"},
    };
    for (const auto& [name, text] : texts) writeText(folder / name, text);
}

}  // namespace

// fuzz_script input: a script component's text; the seeds reach promises, the watchdog,
// the storage bound and the natives.
void scriptSeeds(const fs::path& folder) {
    // Three of these never finish by themselves. "loop" stays inside update; "chain" returns from
    // update, but each promise job queues the next one; "hoard" keeps 800000 more bytes with each
    // round. "promise" leaves a rejection without a handler and imports a module.
    const std::pair<const char*, const char*> scripts[] = {
        {"update", "var n = 0;\nfunction update(dt) { n += dt; if (n > 1) log('tick', n); }"},
        {"promise", "async function step() { await null; log('after'); }\n"
                    "function update() { step(); Promise.reject(new Error('lost')); import('x.js'); }"},
        {"loop", "function update() { for (;;) {} }"},
        {"chain", "function again() { Promise.resolve().then(again); }\nfunction update() { again(); }"},
        {"hoard", "var keep = [];\nfunction update() { for (;;) keep.push(new Float64Array(100000)); }"},
        {"natives", "var m = Mat4.createIdentity();\nfunction update() { m.translate(1, 2, 3); System.fps(); "
                    "try { new Node().setScale(1); } catch (e) { log(e.message); } component.name(); }"},
        {"thrower", "function update() { throw new Error('boom'); }"},
    };
    for (const auto& [name, text] : scripts) writeText(folder / name, text);
}

int main(int argc, char** argv) {
    // Exit code 2 means a wrong call and 1 a failure while writing, so a build step can tell them
    // apart.
    if (argc != 2) {
        std::fprintf(stderr, "usage: zq_fuzz_seeds <corpus folder>\n");
        return 2;
    }
    // One row per fuzz target that has seeds.
    const std::pair<const char*, std::function<void(const fs::path&)>> targets[] = {
        {"fuzz_key_list", keyListSeeds},
        {"fuzz_package", packageSeeds},
        {"fuzz_attributes", attributesSeeds},
        {"fuzz_connections", connectionsSeeds},
        {"fuzz_game_folder", gameFolderSeeds},
        {"fuzz_atlas", atlasSeeds},
        {"fuzz_font", fontSeeds},
        {"fuzz_icon", iconSeeds},
        {"fuzz_image", imageSeeds},
        {"fuzz_store", storeSeeds},
        {"fuzz_settings_json", settingsJsonSeeds},
        {"fuzz_packed_mesh", packedMeshSeeds},
        {"fuzz_animation_file", animationFileSeeds},
        {"fuzz_obj_mesh", objMeshSeeds},
        {"fuzz_script", scriptSeeds},
        {"fuzz_world_entry", worldEntrySeeds},
    };
    try {
        // The rows run in order, and an exception ends the run, leaving the seeds of earlier rows
        // on disk.
        for (const auto& [target, write] : targets) {
            const fs::path folder = fs::path(argv[1]) / target;
            // An existing folder is no error, so a second run overwrites the seeds of the same
            // names and leaves other files in place.
            fs::create_directories(folder);
            write(folder);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zq_fuzz_seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
