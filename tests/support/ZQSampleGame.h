#pragma once

#include <memory>
#include <vector>

class ZQGameWriter;
class ZQModel;

namespace zqtest {

// A game made in code for loading tests, fuzz seeds and benchmarks: the general settings
// (with a "User ID", platform tables and two SDK descriptions as children), `sounds`
// sounds, a font, a loading bar, two image sequences of two sprites, two obstacles with
// their collision polygon, idle animation (with its image object) and idle sound, and
// `fixtures` fixture models in trees of three (a parent with two children),
// each with its own values, the second child's "Out" linked to its sibling's "In", and
// every third model referring to a sound. "Last ID" is the highest id made. Every model
// is added to the writer. ZQFixtureModel must be registered to load it.
void buildSampleGame(ZQGameWriter& writer, int fixtures, int sounds);

}  // namespace zqtest
