#include "engine/platform/Image.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <stb_image.h>

#include "common/ZQLimits.h"
#include "common/ZQLog.h"
#include "common/ZQPngChunks.h"
#include "common/ZQPngInflation.h"
#include "engine/platform/FileUtils.h"

namespace cocos2d {

bool Image::fitsLimits(int width, int height) {
    return width > 0 && height > 0 && width <= zq::limits::kMaxImageSide && height <= zq::limits::kMaxImageSide;
}

// The decoder's buffers come from the C allocator (stb_image's default, as the system's
// library is built), as do the copies of raw pixels.
void Image::FreePixels::operator()(uint8_t* pixels) const { std::free(pixels); }

namespace {

// Why bytes held no picture, in the order the checks are made: each refusal is said once,
// by whoever asked for the file.
enum class Refusal {
    kNone,
    kNoBytes,        // nothing to say: the file was not read
    kTooLarge,       // the header's size is beyond the limits
    kBeyondTexture,  // the header's size is beyond the texture it is read for
    kChunkPastEnd,   // a chunk claims more bytes than the file holds
    kInflation,      // the pixel data inflate beyond the picture's rows
    kUndecodable,
};

struct Decoded {
    int width = 0;
    int height = 0;
    bool hasAlpha = true;
    Image::Pixels pixels;   // null when the bytes held no picture
    Refusal refusal = Refusal::kNone;
};

Decoded refused(Decoded decoded, Refusal why) {
    decoded.refusal = why;
    return decoded;
}

// Whether a picture fits a texture of at most `side` on a side (0: any).
bool fitsTexture(int width, int height, int side) { return side <= 0 || (width <= side && height <= side); }

ZQWorkCount& decoderRunCount() {
    static ZQWorkCount runs;
    return runs;
}

Decoded decode(const uint8_t* data, size_t size, int textureSide) {
    Decoded decoded;
    if (!data || size == 0) return refused(std::move(decoded), Refusal::kNoBytes);
    if (size > static_cast<size_t>(std::numeric_limits<int>::max()))
        return refused(std::move(decoded), Refusal::kUndecodable);
    int channels = 0;
    // The header's size decides the allocation: refused before anything is decoded.
    const bool known =
        stbi_info_from_memory(data, static_cast<int>(size), &decoded.width, &decoded.height, &channels) != 0;
    if (known && !Image::fitsLimits(decoded.width, decoded.height))
        return refused(std::move(decoded), Refusal::kTooLarge);
    if (known && !fitsTexture(decoded.width, decoded.height, textureSide))
        return refused(std::move(decoded), Refusal::kBeyondTexture);
    if (!zq::zqPngChunksFitFile(data, size)) return refused(std::move(decoded), Refusal::kChunkPastEnd);
    if (!zq::zqPngDataFitPicture(data, size)) return refused(std::move(decoded), Refusal::kInflation);
    if (!known) return refused(std::move(decoded), Refusal::kUndecodable);
    decoderRunCount().add();
    Image::Pixels pixels(
        stbi_load_from_memory(data, static_cast<int>(size), &decoded.width, &decoded.height, &channels, 4));
    if (!pixels || !Image::fitsLimits(decoded.width, decoded.height))
        return refused(std::move(decoded), Refusal::kUndecodable);
    decoded.hasAlpha = channels == 2 || channels == 4;
    decoded.pixels = std::move(pixels);
    return decoded;
}

// How often a thread waiting for a decode asks whether to give it up.
constexpr std::chrono::milliseconds kGiveUpLook{20};

// How decodes are waited for: the give-up question, for the thread that set it, and a test's
// hold of each decode.
struct DecodeWaits {
    std::mutex lock;
    std::function<bool()> giveUp;
    std::thread::id thread;
    std::function<void(const std::string&)> holdForTests;
};

DecodeWaits& decodeWaits() {
    static DecodeWaits state;
    return state;
}

// The question for the calling thread; empty on any other thread than the one that set it.
std::function<bool()> giveUpHere() {
    DecodeWaits& state = decodeWaits();
    std::lock_guard<std::mutex> hold(state.lock);
    return state.thread == std::this_thread::get_id() ? state.giveUp : std::function<bool()>();
}

// The picture in a file, read and decoded; a test may hold it between the two.
Decoded readAndDecode(const std::string& path, int textureSide) {
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(path);
    std::function<void(const std::string&)> holdForTests;
    {
        DecodeWaits& state = decodeWaits();
        std::lock_guard<std::mutex> hold(state.lock);
        holdForTests = state.holdForTests;
    }
    if (holdForTests) holdForTests(path);
    return decode(bytes.data(), bytes.size(), textureSide);
}

// A decode on a worker thread of its own, or, with no worker to be had or none asked for, one
// that runs when its result is taken.
std::future<Decoded> startDecode(const std::string& path, int textureSide, bool onWorker) {
    auto work = [path, textureSide] { return readAndDecode(path, textureSide); };
    if (onWorker) {
        try {
            return std::async(std::launch::async, work);
        } catch (const std::system_error&) {
        }
    }
    return std::async(std::launch::deferred, work);
}

// Decodes given up on, left to finish alone. Never destroyed: the future of a decode on a
// worker waits for it when destroyed, and nobody is to wait for these.
void leaveBehind(std::future<Decoded> decoding) {
    static std::mutex lock;
    static auto* left = new std::vector<std::future<Decoded>>();
    std::lock_guard<std::mutex> hold(lock);
    left->push_back(std::move(decoding));
}

// Waits for a decode, asking `giveUp` (when set) before each slice of the wait and once it is
// done: nothing when the picture is given up.
std::optional<Decoded> awaitDecode(std::future<Decoded> decoding, const std::function<bool()>& giveUp) {
    if (giveUp) {
        for (;;) {
            if (giveUp()) {
                leaveBehind(std::move(decoding));
                return std::nullopt;
            }
            if (decoding.wait_for(kGiveUpLook) != std::future_status::timeout) break;
        }
    }
    Decoded decoded = decoding.get();
    // Pixels decoded just as the end came are not made a texture either.
    if (giveUp && giveUp()) return std::nullopt;
    return decoded;
}

// Files being decoded ahead, by full path, until someone takes them.
struct Ahead {
    std::mutex lock;
    std::map<std::string, std::future<Decoded>> files;
};

Ahead& ahead() {
    static Ahead state;
    return state;
}

// The decode of the file started ahead, taken out of the list; none (not valid) when there is
// none.
std::future<Decoded> takeDecodingAhead(const std::string& path) {
    Ahead& state = ahead();
    std::lock_guard<std::mutex> hold(state.lock);
    if (state.files.empty()) return {};
    auto found = state.files.find(FileUtils::getInstance()->fullPathForFilename(path));
    if (found == state.files.end()) return {};
    std::future<Decoded> decoding = std::move(found->second);
    state.files.erase(found);
    return decoding;
}

}  // namespace

const ZQWorkCount& Image::decoderRuns() { return decoderRunCount(); }

void Image::setGiveUpWhen(std::function<bool()> giveUp) {
    DecodeWaits& state = decodeWaits();
    std::lock_guard<std::mutex> hold(state.lock);
    state.giveUp = std::move(giveUp);
    state.thread = std::this_thread::get_id();
}

void Image::holdDecodesForTests(std::function<void(const std::string& path)> hold) {
    DecodeWaits& state = decodeWaits();
    std::lock_guard<std::mutex> lock(state.lock);
    state.holdForTests = std::move(hold);
}

void Image::decodeAhead(const std::string& path) {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) return;
    Ahead& state = ahead();
    std::lock_guard<std::mutex> hold(state.lock);
    if (state.files.count(fullPath) != 0) return;
    state.files.emplace(fullPath, startDecode(fullPath, 0, true));
}

bool Image::initWithImageFile(const std::string& path, int textureSide) {
    // A picture decoded ahead is taken as it is, and one refused there is said so as if it
    // were read here; one whose file could not be read there is read again. The worker knew
    // no texture: what it decoded beyond one is let go here.
    const std::function<bool()> giveUp = giveUpHere();
    std::optional<Decoded> decoded;
    if (std::future<Decoded> decodingAhead = takeDecodingAhead(path); decodingAhead.valid()) {
        decoded = awaitDecode(std::move(decodingAhead), giveUp);
        if (!decoded) return false;
    }
    if (!decoded || decoded->refusal == Refusal::kNoBytes) {
        if (giveUp && giveUp()) return false;
        decoded = awaitDecode(startDecode(path, textureSide, static_cast<bool>(giveUp)), giveUp);
        if (!decoded) return false;
    } else if (decoded->pixels && !fitsTexture(decoded->width, decoded->height, textureSide)) {
        decoded->pixels.reset();
        decoded->refusal = Refusal::kBeyondTexture;
    }
    if (take(decoded->width, decoded->height, decoded->hasAlpha, std::move(decoded->pixels))) return true;
    switch (decoded->refusal) {
        case Refusal::kTooLarge:
            zqLog("[Image] %d x %d pixels is more than the player decodes (%d a side), not loaded: %s",
                  decoded->width, decoded->height, zq::limits::kMaxImageSide, path.c_str());
            break;
        case Refusal::kBeyondTexture:
            zqLog("[Image] %d x %d pixels is more than this GL takes as one texture (%d a side), not loaded: %s",
                  decoded->width, decoded->height, textureSide, path.c_str());
            break;
        case Refusal::kChunkPastEnd:
            zqLog("[Image] a chunk claims more bytes than the file holds, not loaded: %s", path.c_str());
            break;
        case Refusal::kInflation:
            zqLog("[Image] its pixel data inflate beyond the picture's size, not loaded: %s", path.c_str());
            break;
        case Refusal::kNoBytes:
            break;
        default:
            zqLog("[Image] cannot decode the image: %s", path.c_str());
            break;
    }
    return false;
}

bool Image::initWithImageData(const uint8_t* data, size_t size) {
    Decoded decoded = decode(data, size, 0);
    return take(decoded.width, decoded.height, decoded.hasAlpha, std::move(decoded.pixels));
}

bool Image::take(int width, int height, bool hasAlpha, Pixels pixels) {
    if (!pixels) return false;
    _width = width;
    _height = height;
    _hasAlpha = hasAlpha;
    _pixels = std::move(pixels);
    return true;
}

Image::Pixels Image::takePixels() {
    _width = 0;
    _height = 0;
    return std::move(_pixels);
}

bool Image::initWithRawData(const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return false;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    Pixels pixels(static_cast<uint8_t*>(std::malloc(bytes)));
    if (!pixels) return false;
    std::memcpy(pixels.get(), rgba, bytes);
    return take(width, height, true, std::move(pixels));
}

}  // namespace cocos2d
