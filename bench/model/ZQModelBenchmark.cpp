// Packing and unpacking models of mixed attribute families, beside the bare cost of the
// packed-data library on the same bytes; and a setter on a model watched by 10 observers.
#include <benchmark/benchmark.h>

#include "model/ZQAttributeFloat.h"
#include "model/ZQModelController.h"
#include "model/ZQPackedReader.h"
#include "schema/ZQSchemaClasses.h"
#include "support/ZQTestKeys.h"
#include "support/ZQTestModel.h"

namespace {

constexpr int kModels = 100000;

// One attribute of each family, twelve in all. The fixture takes both the key names and the
// models' attributes from this one table, so a family added here reaches both.
const ZQAttributeTable& mixedFamilies() {
    static const ZQAttributeTable table = {
        zqattr::text("Text", "some text"), zqattr::option("Option", "kDynamic"), zqattr::boolean("Flag", true),
        zqattr::integer("Count", -3),     zqattr::uinteger("Amount", 7),         zqattr::real("Speed", 2.5f),
        zqattr::point("Offset", 1, 2),     zqattr::vector3("Rotation", 1, 2, 3), zqattr::color("Tint"),
        zqattr::rect("Frame", 0, 0, 4, 4), zqattr::size("Extent", 8, 8),       zqattr::port("Out", 2),
    };
    return table;
}

// The 100,000 models and their packed bytes, made once and shared by the pack and unpack
// benchmarks. The table's names join the core names before the keys are installed, and only then
// are models made and packed.
struct Fixture {
    Fixture() {
        zqInstallSchemaClasses();
        ZQModelController::getInstance()->clear();
        std::set<std::string> names = zqtest::coreKeyNames();
        for (const auto& decl : mixedFamilies()) names.insert(decl.name);
        zqtest::installKeys(names);
        models.reserve(kModels);
        for (int i = 0; i < kModels; ++i) models.push_back(ZQTestModel::create("Model", mixedFamilies()));
        bytes = packAll();
    }
    // Each model gets a zone of its own, freed once its bytes are appended. The objects lie back
    // to back in the order of the models, so object i belongs to model i.
    std::string packAll() const {
        std::string out;
        for (const auto& model : models) {
            msgpack_zone* zone = msgpack_zone_new(8192);
            ZQPackContext context(zone);
            model->packAttributes(context);
            out += zqpack::packToBytes(context.toObject(zone));
            msgpack_zone_free(zone);
        }
        return out;
    }
    std::vector<std::shared_ptr<ZQTestModel>> models;
    std::string bytes;
};

// Built at the first call, which each benchmark makes before its timed loop.
Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_PackModels(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(f.packAll());
    state.SetItemsProcessed(state.iterations() * kModels);
}

// The floor for BM_UnpackIntoModels: it walks the same bytes but drops each object.
void BM_BareUnpackSameBytes(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        msgpack_unpacked unpacked;
        msgpack_unpacked_init(&unpacked);
        size_t offset = 0;
        int objects = 0;
        while (msgpack_unpack_next(&unpacked, f.bytes.data(), f.bytes.size(), &offset) == MSGPACK_UNPACK_SUCCESS)
            ++objects;
        msgpack_unpacked_destroy(&unpacked);
        benchmark::DoNotOptimize(objects);
    }
    state.SetItemsProcessed(state.iterations() * kModels);
}

void BM_UnpackIntoModels(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        ZQPackedReader reader(f.bytes.data(), f.bytes.size());
        msgpack_object object;
        size_t i = 0;
        while (reader.next(object) == ZQPackedReader::Result::kObject) {
            ZQPackContext context;
            context.readMap(object);
            // Object i goes back into the model it was packed from. The modulo keeps the index
            // within the models whatever number of objects the reader returns.
            f.models[i++ % f.models.size()]->unpackAttributes(context);
        }
    }
    state.SetItemsProcessed(state.iterations() * kModels);
}

void BM_SetterWithTenObservers(benchmark::State& state) {
    auto model = ZQTestModel::create("Watched", {zqattr::real("Speed")});
    // Sized once and never grown, because the model is given the addresses of the elements.
    std::vector<ZQRecordingConsumer> observers(10);
    for (auto& observer : observers) model->addConsumer(&observer);
    auto* speed = model->exactAttribute<ZQAttributeFloat>("Speed");
    float value = 0.0f;
    for (auto _ : state) {
        speed->setValue(value += 1.0f);
        // Keeps the recorded events from growing with the number of iterations; the first
        // observer's count decides for all ten.
        if (observers[0].events.size() > 1024)
            for (auto& observer : observers) observer.events.clear();
    }
    // The observers are destroyed before the model, as they are declared after it, so they are
    // taken off first.
    for (auto& observer : observers) model->removeConsumer(&observer);
}

BENCHMARK(BM_PackModels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareUnpackSameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnpackIntoModels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetterWithTenObservers);

}  // namespace

BENCHMARK_MAIN();
