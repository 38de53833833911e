// A picture at the side limit (8192 x 8192), read as the player reads one for a texture
// (the file read, its header and chunks checked, its data inflated once into a small window
// to count them, then decoded), beside its floor measured in the same run: the same file
// read the same way and decoded by stb_image bare. Turns alternate, one pair an iteration;
// `ours/floor` is the median of the pairs' ratios.
//   BM_PictureAtTheSideLimit/0: one colour, whose data inflate a thousand times and more
//     (the counting costs the most beside the decode);
//   BM_PictureAtTheSideLimit/1: noise over gradients, whose data inflate a few times, as a
//     photograph's do.
// Run by hand: build-dir/bench/engine/picture_bench
#include <benchmark/benchmark.h>
#include <stb_image.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/ZQPairedTimes.h"
#include "common/ZQLimits.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "tests/engine/TempFolder.h"
#include "tests/engine/support/AssetWriter.h"

namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The detailed picture's row y: a gradient across and down, with a little noise on it.
void paintDetail(int y, uint8_t* rgba, int width) {
    uint32_t noise = 2166136261u ^ static_cast<uint32_t>(y);
    for (int x = 0; x < width; ++x) {
        noise = noise * 1664525u + 1013904223u;
        const auto grain = static_cast<int>(noise >> 28);
        rgba[4 * x + 0] = static_cast<uint8_t>((x >> 5) + grain);
        rgba[4 * x + 1] = static_cast<uint8_t>((y >> 5) + grain);
        rgba[4 * x + 2] = static_cast<uint8_t>(((x + y) >> 6) - grain);
        rgba[4 * x + 3] = 255;
    }
}

void BM_PictureAtTheSideLimit(benchmark::State& state) {
    const int side = zq::limits::kMaxImageSide;
    zqtest::TempFolder folder;
    const std::string path = folder.file("picture.png");
    const bool written = state.range(0) == 0
                             ? zqtest::writeBlankPng(path, side, side, {40, 90, 200, 255})
                             : zqtest::writePngRows(path, side, side, [side](int y, uint8_t* rgba) { paintDetail(y, rgba, side); });
    if (!written) return state.SkipWithError("cannot write the picture");
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    zqbench::PairedTimes times;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        cocos2d::Image image;
        if (!image.initWithImageFile(path)) return state.SkipWithError("the player does not read the picture");
        benchmark::DoNotOptimize(image.getData());
        const double ours = secondsSince(start);
        image.takePixels();

        start = std::chrono::steady_clock::now();
        const std::vector<uint8_t> bytes = files->getDataFromFile(path);
        int width = 0, height = 0, channels = 0;
        stbi_uc* pixels =
            stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
        if (!pixels) return state.SkipWithError("stb_image does not decode the picture");
        benchmark::DoNotOptimize(pixels);
        const double floor = secondsSince(start);
        stbi_image_free(pixels);
        times.add(ours, floor);
        state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
    }
    times.report(state, "ours_us", "floor_us", "ours/floor");
}

}  // namespace

BENCHMARK(BM_PictureAtTheSideLimit)->Arg(0)->Arg(1)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
