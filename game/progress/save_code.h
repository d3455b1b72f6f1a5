// A save as a short text code a player can carry to another device: the desktop game, the
// driver and the web page write and read the same code. "LT" and base-32 characters (digits
// and capitals, no I, L, O or U) carry a version, every saved key that holds a value (named by
// its place in the table of saved keys, saved_keys.h) with its value, and a CRC-32 of both. A
// code is read whatever its case, spaces or dashes, with O read as 0 and I or L as 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs.h"

namespace game {

inline constexpr std::string_view kSaveCodePrefix = "LT";
inline constexpr uint8_t kSaveCodeVersion = 1;
// No save code is longer than this (a year of daily results fits); a longer text is refused
// before it is read.
inline constexpr size_t kMaxSaveCodeChars = 16384;

using SaveValues = std::map<std::string, int32_t>;

// The code of every key the game saves (saved_keys.h) that holds a value other than 0 (a
// missing key reads 0 as well); other keys in the store stay out.
std::string EncodeSaveCode(const SaveValues& values);

// The code of `bytes` as they stand (the version, then the values), with their checksum: how
// EncodeSaveCode writes it. Tests forge codes with it.
std::string SaveCodeOfBytes(std::vector<uint8_t> bytes);

struct SaveCodeRead {
  SaveValues values;  // what the code holds, once read
  std::string error;  // why the code was refused, in plain words; empty once it was read
  bool ok() const { return error.empty(); }
};

// Reads a code from outside. Refuses a damaged, foreign or newer code, a key the game does not
// save and a value outside its key's range, saying which; nothing is half read.
SaveCodeRead DecodeSaveCode(std::string_view code);

// What a save holds, in the game's words: "ANTONYMS LEVEL 3 / 344, HOMOPHONES LEVEL 1 / 342,
// SYNONYMS ALL DONE, 105 COINS".
std::string SaveSummary(const SaveValues& values);

// Makes the store hold exactly `values` among the keys the game saves (each other saved key
// goes to 0), as writes of one batch: saved all together or not at all. Returns whether the
// save worked; a failed one keeps the writes pending, as every save does.
bool ReplaceSave(engine::PrefsStore& store, const SaveValues& values);
// The same writes without saving, for a caller that saves them in a batch of its own.
void WriteSave(engine::PrefsStore& store, const SaveValues& values);

}  // namespace game
