// What the screen, the store and the ad networks hold right now, as one JSON object: the
// headless driver's `dump` and the desktop game's state file both print it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "adsdk/simulation.h"
#include "engine/engine.h"
#include "game/ads/ad_input_guard.h"

namespace game {

// Members everywhere: time, scene, prefs, buttons, inputBlocked (what keeps every press off the
// game now, such as a full-screen ad or a screen that has just appeared, or null), clicks, banner,
// interstitials, rewarded, showing. On the puzzle screen also: touchAllowed, caption, source,
// sliding, board, answerPath, selection, hinted, linesVisible, bannerFits, feedback ("right" while
// a right word's trail shows solved, "wrong" while a wrong word shakes, else null), panels,
// request, success, settingsCoins, coins (the balance the heads-up display shows). `clicks` is the
// number of click sounds the frontend has counted. Object members come out in key order, so one
// state always prints the same way.
nlohmann::json StateJson(engine::Engine& engine, adsdk::Simulation& ads, AdInputGuard& guard,
                         int clicks);
// The state as one line of JSON, members in key order. Bytes that are not UTF-8 (a store key
// edited by hand) come out as U+FFFD instead of stopping the writer.
std::string StateText(const nlohmann::json& state);

// The active buttons a tap at their centre reaches through the pointer routing now, each named
// by the shortest path suffix that matches it alone among the active objects, in draw order;
// none while the ad guard refuses every press (a full-screen ad is up, or has just gone). The
// moment after a screen change shows in inputBlocked only.
std::vector<std::string> TappableButtons(const engine::Engine& engine, AdInputGuard& guard);

}  // namespace game
