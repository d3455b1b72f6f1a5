// Common: the one static holder every screen calls, as a union of what each part of the game
// offers: saved progress and the shared tables (game/progress), the sounds and the store page
// (game/screens) and the ad glue (game/ads). Each part lives in its own folder and knows nothing
// of the others through this name.
#pragma once

#include "game/ads/ad_calls.h"
#include "game/progress/progress.h"
#include "game/screens/audio_play.h"
#include "game/screens/store_page.h"

namespace game {

class Common : public Progress, public Sounds, public StorePage, public AdCalls {};

}  // namespace game
