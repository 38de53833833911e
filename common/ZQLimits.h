#pragma once

#include <cstddef>
#include <cstdint>

// The most the player reads from any one file. Game data, pictures, fonts, sounds and the
// player's own store come from outside the program: a damaged or hostile file must end in a
// message naming it, never in an allocation of gigabytes, a hang or a crash. Every value here
// is far beyond what a real game ships; what exceeds one is refused, not cut.
namespace zq::limits {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// Any file read whole: pictures, atlases, fonts, sounds, the icon, data files.
constexpr std::size_t kMaxFileBytes = 256 * kMiB;

// One packed data file, loose or as a package entry, once unpacked.
constexpr std::size_t kMaxDataFileBytes = 128 * kMiB;

// The key table "Keys.pack" and the names in it: a game has a few thousand keys.
constexpr std::size_t kMaxKeyTableBytes = 4 * kMiB;
constexpr std::size_t kMaxKeyNames = 65536;

// Nesting of packed data maps and arrays. A skeleton nests two levels per bone of a chain,
// and real rigs run long chains (tails, ropes, hair): this allows a chain of a thousand
// bones, while the reader's recursion stays well inside a thread's stack (a few hundred
// bytes a level).
constexpr int kMaxPackedDepth = 2048;
// Nesting of property lists.
constexpr int kMaxPlistDepth = 64;

// Decoded pictures: each side. Real games carry panoramas (6000 x 3000) and atlases of
// 8192 x 8192, which desktop GL drivers take as one texture; a texture is also made only
// within the driver's own largest side. The size is read from the file's header and a
// larger picture refused before anything is inflated or decoded: a few hundred kilobytes can
// claim gigabytes. At the cap a picture is 256 MiB as RGBA, and the decoder holds its
// inflated rows beside the pixels while it decodes: about half a gigabyte at its peak.
constexpr int kMaxImageSide = 8192;

// A 3D model, a packed mesh or an OBJ model: its file and its triangles. A model at the
// triangle limit, every corner a vertex of its own, is read and made into meshes and a
// collision mesh within a second and a hundred megabytes or so; twice the triangles take two
// to three times as long (two million took six seconds and half a gigabyte). Games made for
// phones draw models of thousands to tens of thousands of triangles.
constexpr std::size_t kMaxMeshFileBytes = 32 * kMiB;
constexpr std::size_t kMaxMeshTriangles = std::size_t{1} << 18;

// The window icon: its file and each side of the picture taken from it.
constexpr std::size_t kMaxIconBytes = 16 * kMiB;
constexpr int kMaxIconSide = 1024;

// A keyframe-animation clip: its animated nodes, and its frames over all nodes together.
// Half a minute at 60 frames a second for 256 bones stays below the frame limit. A clip at
// the limit whose every frame holds a position, a rotation and a scale is a 44 MB file,
// read within a second or so and 80 MB; twice the frames took about two seconds, most of it
// in touching fresh memory for the file and its keys.
constexpr std::size_t kMaxAnimationNodes = 4096;
constexpr std::size_t kMaxAnimationFrames = std::size_t{1} << 19;
// Its file: room for a clip at the frame limit, names and all. A larger one is refused
// unread rather than read whole and walked to find its frames too many.
constexpr std::size_t kMaxAnimationFileBytes = 64 * kMiB;

// The player's progress store "UserDefault.xml". It holds a scripts' settings text at its
// bound (script/ZQScriptLimits.h, 2 MiB) even when every byte of it is written as a six-byte
// escape, with the rest of the progress beside it, and reads stores that hold larger texts.
constexpr std::size_t kMaxStoreBytes = 64 * kMiB;

}  // namespace zq::limits
