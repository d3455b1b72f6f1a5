// Progress: the tables every screen shares, the saved-progress keys and the small operations on
// them. It reads and writes the engine's store and knows nothing of any screen: a change of the
// coin balance goes out as an event to whoever shows it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/types.h"

namespace game {

enum class GameType : int32_t { Anto = 0, Homo = 1, Syno = 2 };
// Restart: the settings panel's restart offer (a new board for the same level).
enum class RequestKind : int32_t { MoreCoin = 0, Hint = 1, DEF = 2, Restart = 3 };

// Tells whoever shows the coin balance that it changed. The game provides one to the engine;
// without it a change tells no one.
class CoinEvent {
 public:
  using Listener = std::function<void(int32_t before, int32_t after)>;
  // Returns the id that takes the listener off again.
  int Add(Listener listener);
  void Remove(int id);
  void Raise(int32_t before, int32_t after) const;

 private:
  std::map<int, Listener> listeners_;
  int next_id_ = 1;
};

// Whether progress is being saved. A failed save keeps its writes pending for the next one; the
// problem holds until a save works again. The game provides one to the engine; whoever shows
// it to the player listens.
class SaveStatus {
 public:
  // Called with the problem in the player's words, or with an empty one when saving works again.
  using Listener = std::function<void(const std::string& problem)>;
  // Returns the id that takes the listener off again.
  int Add(Listener listener);
  void Remove(int id);
  // After each save: tells the listeners when the problem to show changed.
  void Saved(bool ok, const std::string& problem);
  // The player has been told of this problem (the page's notice when the browser blocks storage
  // from the start, or they tapped on past the notice): until a save works again, it is not
  // shown again.
  void Told(const std::string& problem);
  // Why saves fail now, in the player's words; empty while they work.
  const std::string& problem() const { return problem_; }
  // What to show the player now: the problem, unless they were told of it already.
  std::string shown() const { return problem_ == told_ ? std::string() : problem_; }

 private:
  void Tell(const std::string& before);

  std::map<int, Listener> listeners_;
  int next_id_ = 1;
  std::string problem_;
  std::string told_;
};

// A store's save error in the player's words: "THE DISK IS FULL", "THE SAVE FILE CANNOT BE
// WRITTEN TO", ...
std::string SaveProblemWords(const std::string& storeError);

// The coin balance as the heads-up display and the home screen show it: plain digits up to
// 9,999,999, then a compact form that never overstates it ("12.3M", "999M", "2.1B").
std::string BalanceText(int32_t coins);

// HOW TO PLAY: the game type's definition, then how a level is played (by a drag, or by taps
// when the player picks letters by tapping), and the keys where the player has them.
std::string HowToPlayText(int32_t type, bool keyboard, bool tapping = false);

// What the player reads while saves fail.
std::string UnsavedNotice(const std::string& problem);

class Progress {
 public:
  // Levels of each type (antonyms, homophones, synonyms): the one definition, which the word-list
  // builder (tools/wordlists) builds the lists to and the tests read. A level saved when a list
  // was longer is read as the list's last level (GetInt).
  static constexpr std::array<int32_t, 3> maxLevels = {344, 342, 301};
  static inline const std::array<std::string, 3> gTypeNames = {"ANTONYMS", "HOMOPHONES",
                                                               "SYNONYMS"};
  static inline const std::array<std::string, 3> gTypeNames_Short = {"ANTONYM", "HOMOPHONE",
                                                                     "SYNONYM"};
  static inline const std::array<std::string, 3> defs = {
      "A WORD OF OPPOSITE MEANING. EX: THE ANTONYM OF BAD IS GOOD.",
      "A WORD PRONOUNCED THE SAME AS ANOTHER BUT DIFFERING IN MEANING. EX: THE HOMOPHONE OF TWO "
      "IS TOO.",
      "A WORD THAT HAS THE SAME OR NEARLY THE SAME MEANING AS ANOTHER WORD. EX: THE SYNONYM OF "
      "LAST IS FINAL."};
  static inline const std::string KEY_CURRENT_LEVEL = "CURRENT_LEVEL";
  static inline const std::string KEY_TOTAL_COIN = "TOTAL_COIN";
  static inline const std::string KEY_REQUEST = "REQUESTS";
  static inline const std::string KEY_G_TYPE = "GAME_TYPE";
  // 1 when the player has turned the sound off; missing (0) means sound on.
  static inline const std::string KEY_SOUND_OFF = "SOUND_OFF";
  // "HINTS_BOUGHT_" + game type: the hints paid for on the type's current level, so that a new
  // board for it (a restart, a relaunch) shows as many marks. Back to 0 when the level moves on.
  static inline const std::string KEY_HINTS_BOUGHT = "HINTS_BOUGHT";
  // The most hints a level can take: one a letter of the longest answer.
  static constexpr int32_t MAX_HINTS = 25;
  // 1 when letters are picked by single taps (and tried with the try control) rather than by a
  // drag; missing (0) means a press and release play as a drag.
  static inline const std::string KEY_TAP_TO_PICK = "TAP_TO_PICK";
  // 1 when the player wants no movement on screen: no shake, no rising coin change.
  static inline const std::string KEY_REDUCE_MOTION = "REDUCE_MOTION";
  static constexpr int32_t COIN_PER_REWARD = 200;
  static constexpr int32_t COIN_PER_HINT = 100;
  static constexpr int32_t COIN_PER_LEVEL = 5;
  static constexpr engine::Color normalTxtColor{255, 255, 255, 255};
  static constexpr engine::Color hlTxtColor{0, 0, 0, 255};
  static inline const std::array<std::string, 26> alphaStrs = {
      "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
      "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};

  // The stored integer, 0 when the key is missing. A progress value outside its range (game type
  // 0 to 2, a level within its type, done-all 0 or 1, coins from 0) reads as the nearest valid
  // one, and the log says once what was found.
  static int32_t GetInt(const std::string& key);
  // Stores the value and saves the store at once. A new coin balance raises the coin event.
  static void SetInt(const std::string& key, int32_t value);
  // Runs writes that belong together (a level and its pay) and saves them in one go, so that a
  // kill keeps all of them or none.
  static void WriteTogether(const std::function<void()>& writes);
  // Adds to the saved coin balance and saves; a balance at the edge of the 32-bit range stays
  // there instead of wrapping round.
  static void AddCoins(int32_t delta);
  // A uniformly distributed integer from min inclusive to max exclusive.
  static int32_t RndInt(int32_t min, int32_t max);
  // "CURRENT_LEVEL_" + the saved game type.
  static std::string CurrLevelKey();
  // "CURRENT_LEVEL_" + the given game type.
  static std::string CurrLevelKeyOf(int32_t type);
  static int32_t GetCurrLevel();
  static void SetCurrLevel(int32_t level);
  // "DONE_ALL_" + the saved game type.
  static std::string DoneAllKey();
  static std::string DoneAllKeyOf(int32_t type);
  // How far the player is in a game type: "LEVEL 12 / 344", or "ALL DONE" once it is finished.
  static std::string ProgressText(int32_t type);
  static int32_t GetDoneAll();
  // "HINTS_BOUGHT_" + the saved game type.
  static std::string HintsBoughtKey();
  static std::string HintsBoughtKeyOf(int32_t type);
  static void SetDoneAll();

  // Whether the player has the sound on (the default), and turning it on or off (saved).
  static bool SoundOn();
  static void SetSoundOn(bool on);
  // Whether letters are picked by tapping (off unless the player turned it on), and the switch
  // (saved).
  static bool TapToPick();
  static void SetTapToPick(bool on);
  // Whether motion is reduced (off unless the player or the page turned it on), and the switch
  // (saved).
  static bool ReduceMotion();
  static void SetReduceMotion(bool on);
};

}  // namespace game
