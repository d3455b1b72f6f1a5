/*
 * Gathers the daily's state from three places: the saved results for today, the puzzle screen for
 * the daily being played, and the home screen for the day its button offers. Every member starts
 * out present, with null for those whose source may not exist, and is filled in as each source is
 * found. Without a DailyChoice the whole result is null.
 */
#include "game/state/daily_state.h"

#include "game/daily/daily.h"
#include "game/puzzle/game_scene.h"
#include "game/screens/title_screens.h"

namespace game {

namespace {

using json = nlohmann::json;

// The switch has no default, so a compiler can warn when a new state lacks a name; the last return
// covers a value outside the listed ones.
const char* StateName(DailyState state) {
  switch (state) {
    case DailyState::None:
      return "none";
    case DailyState::Tried:
      return "tried";
    case DailyState::SolvedOnTheDay:
      return "solved";
    case DailyState::SolvedLater:
      return "solved later";
  }
  return "none";
}

json ResultJson(const DailyResult& result) {
  return {{"state", StateName(result.state)},
          {"wrong", result.wrong},
          {"hints", result.hints},
          {"seconds", result.seconds}};
}

// The walk goes on after a match, so the null check is what keeps the first home screen found.
// Null means none exists.
HomeScene* ShownHome(engine::Engine& engine) {
  HomeScene* home = nullptr;
  engine.ForEachObject([&](engine::Object& object) {
    if (home == nullptr) home = object.GetComponent<HomeScene>();
  });
  return home;
}

}  // namespace

json DailyStateJson(engine::Engine& engine) {
  const DailyChoice* choice = engine.Provided<DailyChoice>();
  if (choice == nullptr) return nullptr;
  const engine::PrefsStore& store = engine.prefs();
  // The calendar is read once and the day number comes from that date, so the two agree even if
  // midnight passes during the call.
  const CivilDate date = choice->calendar.Today();
  const int64_t today = DayNumberOf(date);
  const Streak streak = StreakOf(store, today);
  json state = {{"date", FormatDate(date)}, {"day", today},     {"streak", streak.current},
                {"best", streak.best},      {"type", nullptr},  {"level", nullptr},
                {"result", nullptr},        {"share", nullptr}, {"playing", nullptr},
                {"shown", nullptr}};
  // Daily numbers start at 1. With today at 0 or below there is no pick to look up, and type,
  // level, result and share stay null.
  if (today >= 1) {
    const DailyPick pick = PickOfDay(today);
    const DailyResult result = ReadDailyResult(store, today);
    state["type"] = DailyTypeName(pick.type);
    state["level"] = pick.level;
    state["result"] = ResultJson(result);
    state["share"] = ShareText(pick, result, streak);
  }
  if (GameScene::Inst)
    if (const DailyPlay* play = GameScene::Inst->Daily()) {
      // The day played may be a past one, so its date is worked out from its own number. With
      // today at 10 and day 7 in play, "day" above is 10 and this one is 7. The result comes from
      // the running play rather than the store, while the streak is still the one counted for
      // today.
      const DailyPick& pick = play->pick();
      state["playing"] = {{"day", pick.day},
                          {"date", FormatDate(DateOfDayNumber(pick.day))},
                          {"type", DailyTypeName(pick.type)},
                          {"level", pick.level},
                          {"onTheDay", play->onTheDay()},
                          {"solvedBefore", play->solvedBefore()},
                          {"result", ResultJson(play->result())},
                          {"share", ShareText(pick, play->result(), streak)}};
    }
  // The home screen's own number is used, so a past date the player stepped to shows here instead
  // of today's.
  if (const HomeScene* home = ShownHome(engine)) state["shown"] = home->DailyDayShown();
  return state;
}

}  // namespace game
