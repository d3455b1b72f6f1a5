// What a page needs to describe the screen to assistive technology (a screen reader, a switch):
// the state dump of state_json.h with, in words, the buttons a player can press, the texts shown
// outside them and where the game's keyboard focus is. The web page builds its document for
// screen readers from it.
#pragma once

#include <nlohmann/json.hpp>

#include "adsdk/simulation.h"
#include "engine/engine.h"
#include "game/ads/ad_input_guard.h"

namespace game {

// StateJson's members, and:
//   controls  the buttons of `buttons` but the board's cells, in the same order, each as
//             {"path", "label", "panel"}: the label is the texts the button shows, joined by
//             ", ", or its scene label when it shows none; the panel is the name of the open panel
//             it belongs to ("canvasSettings"), or null;
//   texts     every shown, non-empty text outside a button, in draw order, as
//             {"name" (its object's), "text", "panel"};
//   keyFocus  the path of the button the keyboard focus is on (the home screen's, the settings
//             panel's), or null.
nlohmann::json AccessJson(engine::Engine& engine, adsdk::Simulation& ads, AdInputGuard& guard,
                          int clicks);

// The words for one button: its shown texts joined by ", ", else its scene label, else its name.
std::string ButtonLabel(const engine::Object& button);

}  // namespace game
