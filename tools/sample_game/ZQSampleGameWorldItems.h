#pragma once

#include <memory>

#include "tools/sample_game/ZQSampleGameLayout.h"
#include "tools/sample_game/ZQSampleGameScene3D.h"

class ZQModelAsset;
class ZQModelEntityAsset;
class ZQModelLevelPath;

// What the 3D world's actor carries and meets besides the lit showcase:
// - cargo: as the world starts the actor's carrier script has a spawner make a "Cargo"
//   at the world's origin, and a linker component makes it a child of the actor where it
//   stands, so it rides along with the actor (a square of kCargoColor shown kCargoOffsetX, kCargoOffsetZ from
//   the origin it was made at: ahead and to the left, away from the lit showcase on the right);
//   once it has joined, its script logs "JS Log: cargo carried by Runner";
// - a lift block: a square of kLiftBlockColor left of the actor, whose "UI Button"
//   component hears the HUD's LIFT control button (kLiftButton): each press raises it by
//   kLiftStep and logs "JS Log: lift block raised <count>" (left of the followers' row);
// - track markers: each section's level path holds a marker in the middle of its track, a
//   square of kTrackMarkerColor standing on the strip; as it joins, its script logs
//   "JS Log: track marker <section name> <x> <y> <z>" with its world place (script units,
//   one decimal): x 0, y kTrackDepth, z the middle of its section.
namespace zqsample {

constexpr Color kCargoColor{150, 90, 255};
constexpr float kCargoOffsetX = -2.2f, kCargoOffsetZ = -6.0f;
constexpr const char* kCargoLog = "JS Log: cargo carried by Runner";
constexpr Color kLiftBlockColor{240, 120, 200};
constexpr float kLiftBlockX = -3.0f, kLiftStep = 1.0f;
constexpr Box kLiftButton{1030.0f, 490.0f, 160.0f, 60.0f};
constexpr Color kLiftColor{200, 100, 40};
constexpr const char* kLiftLog = "JS Log: lift block raised";
constexpr Color kTrackMarkerColor{255, 150, 0};
constexpr const char* kTrackMarkerLog = "JS Log: track marker";

// The cargo and the lift block, on the actor's entity and the world's HUD.
void addActorItems(ZQModelEntityAsset& actor, SampleWorld& world, const Makers& makers);
// The marker's asset, and a marker of it in the middle of a section's track.
std::shared_ptr<ZQModelAsset> makeTrackMarker(const Makers& makers);
void placeTrackMarker(ZQModelLevelPath& track, const std::shared_ptr<ZQModelAsset>& marker);

}  // namespace zqsample
