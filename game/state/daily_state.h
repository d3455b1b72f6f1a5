// The daily's part of the state: today's date, number, level and result, the streak, the text to
// share, and the date the puzzle screen plays, if it plays one.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/engine.h"

namespace game {

// {"date", "day", "type", "level", "result", "share", "streak", "best", "playing", "shown"}:
// `result` is {"state" ("none", "tried", "solved", "solved later"), "wrong", "hints", "seconds"};
// `playing` is null off a daily, else its "day", "date", "type", "level", "onTheDay",
// "solvedBefore", "result" and "share"; `shown` is the day the home screen's daily button plays
// (null off the home screen). Before the first daily, type, level, result and share are null.
nlohmann::json DailyStateJson(engine::Engine& engine);

}  // namespace game
