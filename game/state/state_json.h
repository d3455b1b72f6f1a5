// What the screen, the store and the ad networks hold right now, as one JSON object: the
// headless driver's `dump` and the desktop game's state file both print it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "adsdk/simulation.h"
#include "engine/engine.h"

namespace game {

// Members everywhere: time, scene, prefs, buttons, clicks, banner, interstitials, rewarded,
// showing. On the puzzle screen also: touchAllowed, caption, source, sliding, board,
// answerPath, selection, hinted, linesVisible, bannerFits, feedback ("right" while a right
// word's trail shows solved, "wrong" while a wrong word shakes, else null), panels, request,
// success, settingsCoins, coins (the balance the heads-up display shows). `clicks` is the number of
// click sounds the frontend has counted. Object members come out in key order, so one state always
// prints the same way.
nlohmann::json StateJson(engine::Engine& engine, adsdk::Simulation& ads, int clicks);
// The state as one line of JSON, members in key order. Bytes that are not UTF-8 (a store key
// edited by hand) come out as U+FFFD instead of stopping the writer.
std::string StateText(const nlohmann::json& state);

// The active buttons a tap at their centre reaches through the pointer routing, each named by
// the shortest path suffix that matches it alone among the active objects, in draw order.
std::vector<std::string> TappableButtons(const engine::Engine& engine);

}  // namespace game
