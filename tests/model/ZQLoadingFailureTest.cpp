// Damaged games: each case is one mutation of the same base game, loaded loose and from a
// package. Nothing the data does may crash the loader; each case ends in a known state,
// with its log lines and error text.
#include <msgpack.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>

#include "model/ZQLoadingTestBase.h"
#include "model/ZQPackValue.h"
#include "model/ZQPackedReader.h"
#include "model/ZQZipAdapter.h"
#include "schema/ZQModelGeneralSettings.h"
#include "tests/support/ZQKeyListWriter.h"
#include "tests/support/ZQZipWriter.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// The file that many of the cases damage. Its class has further numbered files after it, so a case
// can also show what becomes of the models that follow.
const char* const kFixtureFile = "ZQFixtureModel.1.attributes.pack";

// Returns a reference into `files`, so a mutation changes the game in place; it holds only until
// the list itself is changed. A name that is not there throws, so a renamed file fails the test
// instead of leaving a case that damages nothing.
ZQGameWriter::File& fileNamed(ZQGameWriter::Files& files, const std::string& name) {
    for (auto& file : files)
        if (file.name == name) return file;
    throw std::runtime_error("no file " + name);
}

// Byte offsets where the top-level maps of a data file end.
std::vector<size_t> mapEnds(const Bytes& bytes) {
    std::vector<size_t> ends;
    // The reading stops at the first result other than kObject, be it the end or an error, so for
    // bytes that are already damaged the list holds only the maps before the damage.
    ZQPackedReader reader(bytes.data(), bytes.size());
    msgpack_object object;
    while (reader.next(object) == ZQPackedReader::Result::kObject) ends.push_back(reader.offset());
    return ends;
}

// Puts the bytes exactly between two top-level maps: the first model stays whole, and the loader
// has to get past the inserted bytes to reach the rest. The file must hold at least one readable
// map, as front() needs an entry.
void insertAfterFirstMap(ZQGameWriter::Files& files, const Bytes& inserted) {
    Bytes& bytes = fileNamed(files, kFixtureFile).bytes;
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(mapEnds(bytes).front()), inserted.begin(), inserted.end());
}

// Asks the key table installed at the time of the call. The mutations run after buildGame(), so
// the ids they pack are those of the game being damaged.
int key(const std::string& name) { return ZQPackKeys::getInstance().keyFor(name); }

// Packs one map written as pairs of packed keys and values.
class RawMap {
public:
    // The zone owns the memory behind the objects that text() and map() return. They may be used
    // only while this RawMap lives, and the zone must be freed once, so the cases keep it as a
    // local and never copy it.
    RawMap() : m_zone(msgpack_zone_new(1024)) {}
    ~RawMap() { msgpack_zone_free(m_zone); }
    // Takes a key of any msgpack type, which is how a case can write a text where an id belongs.
    // Pairs keep the order in which they are added, and a repeated key is not merged.
    RawMap& add(msgpack_object k, msgpack_object v) {
        m_pairs.push_back({k, v});
        return *this;
    }
    RawMap& add(int k, msgpack_object v) { return add(zqpack::makeUInt(static_cast<unsigned>(k)), v); }
    msgpack_object text(const std::string& s) { return zqpack::makeString(m_zone, s); }
    // Builds a nested map, such as the value of one attribute, for use as a value in add(). The
    // pairs are laid out in the zone, so the result does not depend on the vector passed in.
    msgpack_object map(std::vector<std::pair<int, msgpack_object>> pairs) {
        msgpack_object object = zqpack::makeMap(m_zone, static_cast<uint32_t>(pairs.size()));
        for (size_t i = 0; i < pairs.size(); ++i) {
            object.via.map.ptr[i].key = zqpack::makeUInt(static_cast<unsigned>(pairs[i].first));
            object.via.map.ptr[i].val = pairs[i].second;
        }
        return object;
    }
    Bytes bytes() {
        // makeMap() fixes the number of pairs up front, so the loop has to fill every slot it
        // asked for.
        msgpack_object object = zqpack::makeMap(m_zone, static_cast<uint32_t>(m_pairs.size()));
        for (size_t i = 0; i < m_pairs.size(); ++i) {
            object.via.map.ptr[i].key = m_pairs[i].first;
            object.via.map.ptr[i].val = m_pairs[i].second;
        }
        // The packed bytes are copied out of the zone, so the result stays good after this RawMap
        // is gone.
        const std::string packed = zqpack::packToBytes(object);
        return Bytes(packed.begin(), packed.end());
    }

private:
    msgpack_zone* m_zone;
    std::vector<std::pair<msgpack_object, msgpack_object>> m_pairs;
};

// A fixture model's map whose last value is `value`, under a key no attribute reads: a
// value that would otherwise be passed over, so that only its reading can fail the load.
Bytes mapWithUnreadValue(unsigned id, const Bytes& value) {
    RawMap m;
    // The text goes in last because pairs are packed in order: its bytes are then the end of the
    // map and can be cut off.
    m.add(key("id"), zqpack::makeUInt(id)).add(key("Class Name"), m.text("ZQFixtureModel")).add(60000, m.text("x"));
    Bytes bytes = m.bytes();
    // "x" packs into two bytes, one for type and length and one for the letter. Cutting them
    // leaves key 60000 without a value while the map's header still counts three pairs, so `value`
    // must be exactly one packed object to complete the map.
    bytes.resize(bytes.size() - 2);  // the text
    bytes.insert(bytes.end(), value.begin(), value.end());
    return bytes;
}

// One row of the table: how to damage the game, and what start-up, the load, the error text, the
// log and the model count must then be. The rows are filled by position, so a new field must be
// added to each of them.
struct FailureCase {
    std::string name;
    // Runs on the files before they are written in either form. Empty when only the written
    // package is damaged; the test then skips it.
    std::function<void(ZQGameWriter::Files&)> mutate;
    // Package form only: damage done to the written package instead.
    std::function<void(const std::string& package)> damagePackage;
    bool packageOnly;
    // Start-up is judged apart from the load. In the table it fails where the key table, the
    // general settings or the package itself cannot be used, and succeeds where only model files
    // are damaged.
    bool startUpSucceeds;
    ZQLoadStepResult result;
    // Compared whole, unlike the log texts; a load that finishes must leave it empty.
    std::string errorText;
    std::vector<std::string> logged;  // each is part of some log line
    // Registered models against the base game, per form (loose, package); nullopt: not checked.
    std::optional<int> changeLoose;
    // 0 and an empty value differ: 0 demands exactly the base game's count, an empty one leaves
    // the count unchecked. The forms have a number each because a gap in the file numbers costs
    // them different numbers of models.
    std::optional<int> changePackage;
};

const std::string kFail = "[ZQModelController] load data - fail";
const std::string kNoData = "Unable to load data";
// Serves both as the exact error text and as a text looked for in the log, so a change of wording
// has to hold for both.
const std::string kNoKeys = "Failed to load keys";
const std::string kNotTheTable = "does not fit the game's data: it is damaged or belongs to another game";

// The names of the installed key table (the one the game was written with), by id.
std::vector<std::string> installedNames() {
    std::vector<std::string> names;
    for (const auto& [name, id] : ZQPackKeys::getInstance().table()) {
        // The table is not taken to come in id order, so the list grows as ids turn up: id 5 met
        // with three names in the list makes it six long. An id without a name stays an empty
        // string.
        if (names.size() <= static_cast<size_t>(id)) names.resize(static_cast<size_t>(id) + 1);
        names[static_cast<size_t>(id)] = name;
    }
    return names;
}

// Replaces the key table with this text, scrambled as the game's own is.
void replaceKeyTable(ZQGameWriter::Files& files, const std::string& text) {
    // Scrambled with the user id of the current settings, so that the loader gets readable text
    // back and the case tests the names, not the scrambling.
    fileNamed(files, "Keys.pack").bytes =
        ZQKeyListWriter(ZQModelGeneralSettings::getInstance()->userId()).scramble(text);
}

// A name's line is its id, so an empty name must still take up its line: {"a", "", "c"} gives "a",
// an empty line and "c", and "c" keeps id 2. No line break follows the last name.
std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) text += (i ? "\n" : "") + names[i];
    return text;
}

bool isFixedName(const std::string& name) {
    return name == "id" || name == "Class Name" || name == "value" || name == "User ID";
}

// The installed table with its names put in another order by `reorder`, the fixed ones
// (which stand in for missing names) kept at their ids.
std::string reorderedTable(const std::function<void(std::vector<std::string>&)>& reorder) {
    std::vector<std::string> names = installedNames();
    std::vector<std::string> others;
    for (const std::string& n : names)
        if (!isFixedName(n)) others.push_back(n);
    // `reorder` may move names but must not change how many there are, since the loop below takes
    // one for every place that is not fixed.
    reorder(others);
    size_t next = 0;
    // With id, A, B, Class Name, C and a rotation by one, the others become B, C, A and the table
    // reads id, B, C, Class Name, A.
    for (std::string& n : names)
        if (!isFixedName(n)) n = others[next++];
    return joined(names);
}

Bytes randomBytes(size_t size, unsigned seed) {
    // The generator's sequence for a seed is set by the C++ standard, so a case gets the same
    // bytes in every run.
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (auto& b : bytes) b = static_cast<unsigned char>(random());
    return bytes;
}

std::vector<FailureCase> failureCases() {
    // An empty function, which the test takes as no damage to the package.
    const auto none = std::function<void(const std::string&)>();
    return {
        {"a file cut short", [](auto& files) { fileNamed(files, kFixtureFile).bytes.resize(fileNamed(files, kFixtureFile).bytes.size() - 3); },
         none, false, true, ZQLoadStepResult::kFailed, kNoData,
         {"end", kFail, "damaged data file", std::string(kFixtureFile) + " is cut short: the map from byte "}, -1, -1},
        {"nil in the middle", [](auto& files) { insertAfterFirstMap(files, {0xc0}); },
         none, false, true, ZQLoadStepResult::kFinished, "", {"end"}, -3, -3},
        {"a string key", [](auto& files) { RawMap m; m.add(m.text("id"), zqpack::makeUInt(1)); insertAfterFirstMap(files, m.bytes()); },
         none, false, true, ZQLoadStepResult::kFailed, kNoData, {kFail, "msgpack::type_error", kFixtureFile}, {}, {}},
        {"a flag of the wrong type", [](auto& files) {
             // The id and the class are sound, so the reader gets as far as the attribute, where
             // the number 1 stands in place of a true or false. A number is not converted: the
             // load fails with a type error.
             RawMap m;
             m.add(key("id"), zqpack::makeUInt(9000)).add(key("Class Name"), m.text("ZQFixtureModel"))
                 .add(key("Label"), m.map({{key("overridden"), zqpack::makeUInt(1)}}));
             insertAfterFirstMap(files, m.bytes()); },
         none, false, true, ZQLoadStepResult::kFailed, kNoData, {kFail, "msgpack::type_error"}, {}, {}},
        {"an id of the wrong type", [](auto& files) {
             // The key is right and only its value has the wrong type, so this differs from the
             // case of the text key above.
             RawMap m;
             m.add(key("id"), m.text("seven")).add(key("Class Name"), m.text("ZQFixtureModel"));
             insertAfterFirstMap(files, m.bytes()); },
         none, false, true, ZQLoadStepResult::kFailed, kNoData, {kFail, "msgpack::type_error"}, {}, {}},
        {"a top-level object that is no map", [](auto& files) { insertAfterFirstMap(files, {0x07}); },
         none, false, true, ZQLoadStepResult::kFailed, kNoData, {kFail, "msgpack::type_error"}, {}, {}},
        {"a reserved type byte", [](auto& files) { insertAfterFirstMap(files, {0xc1}); },
         none, false, true, ZQLoadStepResult::kFailed, kNoData,
         {kFail, kFixtureFile, "is damaged: its data cannot be read"}, {}, {}},
        {"an array that would unpack into sixteen times its bytes", [](auto& files) {
             // Six million one-byte elements, nearly a hundred megabytes unpacked.
             Bytes array = {0xdd, 0x00, 0x5b, 0x8d, 0x80};
             // The five bytes above are the array's header, the last four being the number of
             // elements, high byte first. It must equal the 6000000 bytes added here, or the case
             // would test a file cut short instead.
             array.resize(array.size() + 6000000, 0x01);
             insertAfterFirstMap(files, mapWithUnreadValue(9003, array)); },
         none, false, true, ZQLoadStepResult::kFailed, kNoData,
         {kFail, kFixtureFile, "is too large to read: one of its maps would unpack into more memory"},
         {}, {}},
        {"arrays nested deeper than the reader goes", [](auto& files) {
             // The model's own map is a level too, so kMaxDepth arrays inside it make kMaxDepth +
             // 1, one more than the reader goes. The number put in last completes the innermost
             // array, leaving the depth as the only thing wrong.
             Bytes nested(ZQPackedReader::kMaxDepth, 0x91);  // each an array of one
             nested.push_back(0x01);
             insertAfterFirstMap(files, mapWithUnreadValue(9004, nested)); },
         none, false, true, ZQLoadStepResult::kFailed, kNoData,
         {kFail, kFixtureFile,
          "is nested too deep to read: one of its maps nests deeper than " + std::to_string(ZQPackedReader::kMaxDepth)},
         {}, {}},
        {"a map without id", [](auto& files) {
             // A map without an id is passed over: the load finishes, and the unchanged count
             // shows that the models after it still load.
             RawMap m;
             m.add(key("Class Name"), m.text("ZQFixtureModel")).add(key("Label"), m.map({{key("value"), m.text("x")}}));
             insertAfterFirstMap(files, m.bytes()); },
         none, false, true, ZQLoadStepResult::kFinished, "", {}, 0, 0},
        {"an unknown class", [](auto& files) {
             // Passed over like the map without an id, with nothing registered under 9001 and the
             // following models kept.
             RawMap m;
             m.add(key("id"), zqpack::makeUInt(9001)).add(key("Class Name"), m.text("ZQNoSuchModel"));
             insertAfterFirstMap(files, m.bytes()); },
         none, false, true, ZQLoadStepResult::kFinished, "", {}, 0, 0},
        {"an unknown key id", [](auto& files) {
             // Only the unknown key is ignored, not the model that holds it, so the count goes up
             // by one.
             RawMap m;
             m.add(key("id"), zqpack::makeUInt(9002)).add(key("Class Name"), m.text("ZQFixtureModel"))
                 .add(60000, m.text("ignored"));
             insertAfterFirstMap(files, m.bytes()); },
         none, false, true, ZQLoadStepResult::kFinished, "", {}, 1, 1},
        {"a gap in file numbers", [](auto& files) {
             // The one case whose forms end differently: 16 models fewer when loose, 4 fewer from
             // a package. The named file must be part of the game, as erase() may not be given the
             // end of the list.
             files.erase(std::find_if(files.begin(), files.end(), [](const auto& f) { return f.name == "ZQFixtureModel.2.attributes.pack"; })); },
         none, false, true, ZQLoadStepResult::kFinished, "", {}, -16, -4},
        {"no key table", [](auto& files) { files.erase(files.begin()); },
         none, false, false, ZQLoadStepResult::kFailed, "Failed to load keys", {"Failed to load keys"}, {}, {}},
        {"no general settings", [](auto& files) {
             // These settings are needed at start-up, so their absence fails the game there,
             // unlike a missing numbered file of the fixture class.
             files.erase(std::find_if(files.begin(), files.end(), [](const auto& f) { return f.name == "ZQModelGeneralSettings.0.attributes.pack"; })); },
         none, false, false, ZQLoadStepResult::kFailed, kNoData, {kFail, "ZQModelGeneralSettings.0.attributes.pack"}, {}, {}},
        {"a corrupt entry", {}, [](const std::string& package) {
             // Done on the written package, because bytes changed before packing would get a
             // checksum that fits them. One byte in the middle of the entry is altered and the
             // zip's own records are left as they were.
             ZQZipWriter::patchStoredData(package, kFixtureFile, [](Bytes& stored) { stored[stored.size() / 2] ^= 0x5a; }); },
         true, true, ZQLoadStepResult::kFailed, kNoData, {kFail, "Unable to read the file", kFixtureFile}, {}, {}},
        {"a key table cut short", [](auto& files) { fileNamed(files, "Keys.pack").bytes.resize(40); },
         none, false, false, ZQLoadStepResult::kFailed, kNoKeys, {kNoKeys, kNotTheTable, "Keys.pack"}, {}, {}},
        {"another game's key table", [](auto& files) {
             // Reversing moves the fixed names along with the others, so even the ids of "id" and
             // "Class Name" no longer fit the data.
             std::vector<std::string> names = installedNames();
             std::reverse(names.begin(), names.end());
             replaceKeyTable(files, joined(names)); },
         none, false, false, ZQLoadStepResult::kFailed, kNoKeys, {kNoKeys, kNotTheTable}, {}, {}},
        {"another game's key table with the fixed names in place", [](auto& files) {
             // The fixed names keep their ids, so looking at those alone would not reveal the
             // wrong table; every other name is one place off.
             replaceKeyTable(files, reorderedTable([](std::vector<std::string>& names) {
                 std::rotate(names.begin(), names.begin() + 1, names.end()); })); },
         none, false, false, ZQLoadStepResult::kFailed, kNoKeys, {kNoKeys, kNotTheTable}, {}, {}},
        {"another game's key table in another order", [](auto& files) {
             // The seed is fixed because the expected log line depends on the order: it quotes
             // which key the wrong table calls "overridden".
             replaceKeyTable(files, reorderedTable([](std::vector<std::string>& names) {
                 std::shuffle(names.begin(), names.end(), std::mt19937(5)); })); },
         none, false, false, ZQLoadStepResult::kFailed, kNoKeys,
         {kNoKeys, kNotTheTable, "attribute maps holds the key it names \"overridden\""}, {}, {}},
        {"a key table that leaves keys of the general settings unnamed", [](auto& files) {
             std::vector<std::string> names = installedNames();
             // A repeated name keeps its first id: the later one names nothing.
             for (std::string& n : names)
                 if (n == "Jump Key" || n == "variableValue") n = names.front();
             // Names are overwritten rather than removed, so the number of lines stays the same
             // and the other names keep their ids. Two ids without a name do not stop the load.
             replaceKeyTable(files, joined(names)); },
         none, false, true, ZQLoadStepResult::kFinished, "", {}, 0, 0},
        {"a key table of random bytes", [](auto& files) {
             // The length stays that of the real table, so only the content can give it away.
             Bytes& keys = fileNamed(files, "Keys.pack").bytes;
             keys = randomBytes(keys.size(), 7); },
         none, false, false, ZQLoadStepResult::kFailed, kNoKeys, {kNoKeys, kNotTheTable}, {}, {}},
        {"a key table of more names than any game has", [](auto& files) {
             // Each added line break makes one more, empty name, so the 70000 exceed the limit of
             // 65536 however many names the game has itself.
             replaceKeyTable(files, joined(installedNames()) + std::string(70000, '\n')); },
         none, false, false, ZQLoadStepResult::kFailed, kNoKeys,
         {kFail, "more than 65536 key names", "is damaged: its data cannot be read"}, {}, {}},
        {"a missing connections file", [](auto& files) {
             // Connections are not vital: the models of the attributes file still load, none
             // fewer, and the log says what they lack.
             files.erase(std::find_if(files.begin(), files.end(), [](const auto& f) { return f.name == "ZQFixtureModel.1.connections.pack"; })); },
         none, false, true, ZQLoadStepResult::kFinished, "",
         {"ZQFixtureModel.1.connections.pack: the models of ",
          "ZQFixtureModel.1.attributes.pack are loaded without their connections"}, 0, 0},
        {"an entry larger than the player reads", [](auto& files) {
             fileNamed(files, kFixtureFile).bytes = randomBytes(200000, 3); },
         [](const std::string& package) {
             // The entry really holds 200000 bytes; only its header claims 150 << 20, or
             // 157286400. The refusal must therefore come from the size claimed, not from reading
             // that much.
             ZQZipWriter::patchHeader(package, kFixtureFile, ZQZipWriter::HeaderField::UncompressedSize, 150u << 20); },
         true, true, ZQLoadStepResult::kFailed, kNoData,
         {kFail, "Unable to read the file: Entry too large", "is larger than the player reads"}, {}, {}},
        {"a package that is no zip", {}, [](const std::string& package) {
             // Opening with trunc empties the package first, so nothing of the zip remains behind
             // the text.
             std::ofstream(package, std::ios::binary | std::ios::trunc) << "not a zip at all"; },
         true, false, ZQLoadStepResult::kFailed, "No data archive", {kFail, "Unable to open the archive"}, {}, {}},
    };
}

class ZQLoadingFailureTest : public ZQLoadingTestBase {};

// The checks in the loop are the kind that let a test go on, so one failing case does not hide
// those after it; the trace tells which case and form a failure belongs to.
TEST_F(ZQLoadingFailureTest, EveryMutationOfTheBaseGameEndsInItsStateWithoutACrash) {
    for (const FailureCase& c : failureCases()) {
        for (Form form : {Form::kLoose, Form::kPackage}) {
            if (c.packageOnly && form == Form::kLoose) continue;
            SCOPED_TRACE(c.name + (form == Form::kLoose ? ", loose" : ", package"));
            // Files and registered models of the case before would otherwise carry over and spoil
            // both the load and the count.
            fs::remove_all("data");
            controller()->clear();
            // Built anew each time, as the mutation changes the files in place and the second form
            // must start from an undamaged game.
            ZQGameWriter::Files files = buildGame();
            if (c.mutate) c.mutate(files);
            writeForm(files, form);
            if (c.damagePackage && form == Form::kPackage) c.damagePackage(folder("data/data.pkg"));

            EXPECT_EQ(startUp(form), c.startUpSucceeds) << controller()->errorText();
            // Set aside before the load and put back in front after it, so that an expected line
            // is found whether start-up or the load wrote it.
            std::vector<std::string> startUpLog = logLines;
            // The load is tried even when start-up failed: it must then report kFailed rather than
            // go on without keys or settings.
            const ZQLoadStepResult result = loadGame(form);
            logLines.insert(logLines.begin(), startUpLog.begin(), startUpLog.end());
            EXPECT_EQ(result, c.result);
            EXPECT_EQ(controller()->errorText(), c.errorText);
            for (const std::string& text : c.logged) EXPECT_TRUE(loggedContaining(text)) << text;
            // The progress must stay within 0 to 100 for a failed load as well as a finished one.
            EXPECT_GE(controller()->loadingProgress(), 0);
            EXPECT_LE(controller()->loadingProgress(), 100);
            if (result == ZQLoadStepResult::kFailed) {
                EXPECT_EQ(step(form), ZQLoadStepResult::kFailed) << "a failed load stays failed";
            }
            const std::optional<int> change = form == Form::kLoose ? c.changeLoose : c.changePackage;
            if (change) {
                // Both sides are made signed because a change may be negative: with 40 models
                // built and a change of -3, 37 must be registered.
                EXPECT_EQ(static_cast<int>(controller()->modelCount()), static_cast<int>(builtIds.size()) + *change);
            }
        }
    }
}

// What the package password meets when it opens an entry: refused by the entry's check
// (kBadPassword), or let through (kOk).
int passwordCheck(const std::string& package, const std::string& entry, const std::string& password) {
    // A new reader for each call, so that it sees the package as last patched on disk. A missing
    // entry throws instead of returning a code that could pass for an outcome of the check.
    ZQZipAdapter zip;
    if (zip.open(package) != ZQZipAdapter::kOk || zip.locateFile(entry) != ZQZipAdapter::kOk)
        throw std::runtime_error("no entry " + entry);
    return zip.openCurrentFilePassword(password);
}

// A traditional PKWARE entry begins with 12 encrypted header bytes, random but for the last,
// which a reader checks after decrypting them with its password: a wrong password passes
// that one-byte check about once in 256. Rewriting the first header bytes (no reader ever
// decrypts them with the writer's password) steers the check to the outcome wanted, the
// same in every run.
void steerPasswordCheck(const std::string& package, const std::string& entry, const std::string& password,
                        int wanted) {
    // The number is spread over the first four stored bytes, low byte first: 258 gives 2, 1, 0, 0.
    // Each decrypted byte feeds the cipher's state, so a change here alters what the check byte
    // decrypts to. Letting a wrong password through takes about 256 tries on average, far fewer
    // than the 65536 allowed.
    for (std::uint32_t n = 0; n < (1u << 16); ++n) {
        ZQZipWriter::patchStoredData(package, entry, [n](Bytes& stored) {
            for (int i = 0; i < 4; ++i) stored.at(static_cast<size_t>(i)) = static_cast<unsigned char>(n >> (8 * i));
        });
        // The result is the package itself, left on disk with the header bytes that gave the
        // wanted outcome.
        if (passwordCheck(package, entry, password) == wanted) return;
    }
    throw std::runtime_error("no header gives the wanted password check");
}

// A package made with another password: refused by the entry's password check, or (PKWARE,
// now and then) let through it and then failing on the content. Either way start-up stops
// with a report that names the entry and the likely cause, another key.
TEST_F(ZQLoadingFailureTest, AWrongPackagePasswordIsReportedAtStartUpAndStopsTheSteps) {
    const ZQGameWriter::Files files = buildGame();
    // The password the loader will derive from its key. The packages below are written with a
    // different one, and the check is steered for this one.
    const std::string password = packagePassword(packageKey());
    struct Case {
        const char* name;
        ZQZipEncryption encryption;
        // Empty means that the package is used just as written, with no steering.
        std::optional<int> check;  // the outcome of the password check, steered (PKWARE)
    };
    const Case cases[] = {
        {"PKWARE, refused by the check byte", ZQZipEncryption::Pkware, ZQZipAdapter::kBadPassword},
        {"PKWARE, let through by the check byte", ZQZipEncryption::Pkware, ZQZipAdapter::kOk},
        {"AES", ZQZipEncryption::Aes256, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is searched in each round, so lines of the round before must not satisfy it.
        logLines.clear();
        ZQZipWriter writer(c.encryption, "not the package password");
        for (const auto& file : files) writer.addFile(file.name, file.bytes);
        fs::create_directories("data");
        const std::string package = folder("data/data.pkg");
        writer.write(package);
        if (c.check) {
            // A throw becomes a failure that ends the test here, since the checks below would mean
            // little for a package that was not steered.
            ASSERT_NO_THROW(steerPasswordCheck(package, "Keys.pack", password, *c.check));
        }

        EXPECT_FALSE(startUp(Form::kPackage));
        EXPECT_EQ(controller()->errorText(), kNoData);
        EXPECT_TRUE(logged(kFail));
        EXPECT_TRUE(loggedContaining("Keys.pack: Unable to")) << "the key table's entry and the reader's error";
        EXPECT_TRUE(loggedContaining("ZQ_PACKAGE_KEY")) << "the likely cause: another key";
        EXPECT_NE(controller()->errorReport().find("data/data.pkg (entry Keys.pack)"), std::string::npos)
            << controller()->errorReport();
        EXPECT_NE(controller()->errorReport().find("ZQ_PACKAGE_KEY"), std::string::npos)
            << controller()->errorReport();
        // An empty `check` never equals kOk, so this holds for the steered PKWARE case alone.
        // There the password seemed right and only the content failed, so the report must allow
        // for both damage and another key.
        if (c.check == ZQZipAdapter::kOk) {
            EXPECT_NE(controller()->errorReport().find("damaged, or was made with another key"), std::string::npos)
                << controller()->errorReport();
        }
        for (const std::string& line : logLines) {
            EXPECT_EQ(line.find(packageKey()), std::string::npos) << "the key is never logged";
            EXPECT_EQ(line.find(password), std::string::npos) << "nor the password";
        }
        controller()->clear();
        // After clear() a step without a new start-up has no keys to work with. It must fail for
        // that reason, with its own error text, and register nothing.
        EXPECT_EQ(step(Form::kPackage), ZQLoadStepResult::kFailed);
        EXPECT_EQ(controller()->errorText(), "Failed to load keys");
        EXPECT_EQ(controller()->modelCount(), 0u);
    }
}

// A damaged entry that no password protects is called damaged, without a word of keys.
TEST_F(ZQLoadingFailureTest, ADamagedPlainEntryIsNotBlamedOnTheKey) {
    const ZQGameWriter::Files files = buildGame();
    ZQZipWriter writer(ZQZipEncryption::None, "");
    // Stored without compression, so the entry's bytes in the package are the file's own.
    for (const auto& file : files) writer.addFile(file.name, file.bytes, ZQZipCompression::Store);
    fs::create_directories("data");
    const std::string package = folder("data/data.pkg");
    writer.write(package);
    // Flips all bits of one byte. The entry still opens and has its full length, but no longer
    // matches the checksum in the zip.
    ZQZipWriter::patchStoredData(package, "Keys.pack", [](Bytes& stored) { stored.at(0) ^= 0xFF; });

    EXPECT_FALSE(startUp(Form::kPackage));
    EXPECT_TRUE(loggedContaining("Keys.pack: Unable to"));
    EXPECT_NE(controller()->errorReport().find("the package is damaged"), std::string::npos)
        << controller()->errorReport();
    EXPECT_EQ(controller()->errorReport().find("ZQ_PACKAGE_KEY"), std::string::npos) << controller()->errorReport();
}

// Whatever stands in a loose data file's place is read as that file: a pipe, a folder, a
// link to a device or a link loop ends the load as a damaged file does, with the file named
// with its cause, never passed over as missing (nor waited on, for a pipe). Only no entry, or
// a link that leads nowhere, is missing: the class ends there, and the load with it, named
// nowhere.
TEST_F(ZQLoadingFailureTest, WhatStandsInADataFilesPlaceIsReadAsThatFileUnlessNothingDoes) {
    // Kept outside "data", so that clearing that folder leaves it alone and the first case can
    // move it back.
    const std::string written = folder("written.pack");
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> replace;
        const char* cause;  // in the report; null: the load finishes
    };
    // The first case is the control: moving the file away and back must change nothing by itself.
    // Link targets are resolved from the link's own folder, so a link in "data" to kFixtureFile
    // points at itself and makes the loop.
    const Case cases[] = {
        {"the file as written", [&](const std::string& path) { fs::rename(written, path); }, nullptr},
        {"no entry", [](const std::string&) {}, nullptr},
        {"a link that leads nowhere", [](const std::string& path) { fs::create_symlink("gone.pack", path); },
         nullptr},
        {"damaged bytes", [](const std::string& path) { std::ofstream(path, std::ios::trunc) << "\xc1\xc1\xc1"; },
         "is damaged: its data cannot be read"},
        {"a named pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "is not a regular file"},
        {"a folder", [](const std::string& path) { fs::create_directory(path); }, "is not a regular file"},
        {"a link to a device", [](const std::string& path) { fs::create_symlink("/dev/null", path); },
         "is not a regular file"},
        {"a link loop", [](const std::string& path) { fs::create_symlink(kFixtureFile, path); },
         "cannot be read: Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all("data");
        controller()->clear();
        logLines.clear();
        writeForm(buildGame(), Form::kLoose);
        const std::string path = "data/" + std::string(kFixtureFile);
        // Frees the name for whatever the case puts there; mkfifo and the link calls fail on a
        // name in use. A file left in `written` by the case before is replaced.
        fs::rename(path, written);
        c.replace(path);

        EXPECT_EQ(loadGame(Form::kLoose), c.cause ? ZQLoadStepResult::kFailed : ZQLoadStepResult::kFinished);
        const std::string& report = controller()->errorReport();
        if (!c.cause) {
            EXPECT_FALSE(logged(kFail));
            EXPECT_EQ(report, "");
            continue;
        }
        EXPECT_EQ(controller()->errorText(), kNoData);
        EXPECT_TRUE(logged(kFail));
        // The cause must follow the path directly, so a report that names another file, or gives
        // the cause elsewhere, does not pass.
        EXPECT_NE(report.find(path + " " + c.cause), std::string::npos) << report;
        EXPECT_EQ(report.find("missing"), std::string::npos) << report;
    }
}

TEST_F(ZQLoadingFailureTest, FolderEntriesBeforeTheDataChangeNothing) {
    const ZQGameWriter::Files files = buildGame();
    // Writes entries that are folders, with no data of their own, into the package next to the
    // game's files.
    ZQGameWriter::writePackage(files, folder("data/data.pkg"), ZQZipEncryption::Pkware, {"data/", "fonts/", "a/b/"});
    EXPECT_EQ(loadGame(Form::kPackage), ZQLoadStepResult::kFinished);
    // Compares the description of the loaded models with that of the built ones, so a model that
    // loads with other content fails here even when the count is right.
    EXPECT_EQ(zqtest::describeRegistered(builtIds), built);
}

}  // namespace
