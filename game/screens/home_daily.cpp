// The home screen's daily button: today's number and whether it is done, the streak, and the
// steps back through the last 30 days, each shown with its result.
#include <algorithm>

#include "engine/engine.h"
#include "game/common.h"
#include "game/daily/daily.h"
#include "game/screens/title_screens.h"

namespace game {

namespace {

const std::array<std::string, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                             "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

std::string ShortDate(const CivilDate& date) {
  return std::to_string(date.day) + " " + kMonths[static_cast<size_t>(date.month - 1)];
}

// The first date the steps reach back to.
int64_t EarliestShown(int64_t today) {
  return std::max<int64_t>(today - kDailyPastDays, 1);
}

}  // namespace

void HomeScene::StartDaily() {
  btnDaily->AddListener([this] { OnDaily(); });
  btnDailyPrev->AddListener([this] {
    Common::ClickSound();
    StepDaily(-1);
  });
  btnDailyNext->AddListener([this] {
    Common::ClickSound();
    StepDaily(1);
  });
  const DailyChoice* choice = engine().Provided<DailyChoice>();
  const int64_t today = choice != nullptr ? choice->Today() : 0;
  // Back from a past date, the button still shows it.
  dailyShown = choice != nullptr && choice->pastChosen && choice->day >= EarliestShown(today) &&
                       choice->day < today
                   ? choice->day
                   : today;
  ShowDaily();
}

void HomeScene::StepDaily(int64_t days) {
  const DailyChoice* choice = engine().Provided<DailyChoice>();
  if (choice == nullptr) return;
  const int64_t today = choice->Today();
  if (dailyShownToday && today != dailyToday) dailyShown = today;
  dailyShown = std::clamp(dailyShown + days, EarliestShown(today), today);
  ShowDaily();
}

void HomeScene::ShowDaily() {
  const DailyChoice* choice = engine().Provided<DailyChoice>();
  const int64_t today = choice != nullptr ? choice->Today() : 0;
  dailyToday = today;
  dailyShownToday = dailyShown == today;
  const bool open = today >= 1;
  btnDaily->interactable = open;
  btnDailyPrev->interactable = open && dailyShown > EarliestShown(today);
  btnDailyNext->interactable = open && dailyShown < today;
  btnDailyPrev->object().SetActive(btnDailyPrev->interactable);
  btnDailyNext->object().SetActive(btnDailyNext->interactable);
  if (!open) {
    // A clock before the first daily: nothing to play yet.
    txtDaily->SetText("DAILY");
    txtDailyInfo->SetText("FROM " + ShortDate(kFirstDailyDate) + " " +
                          std::to_string(kFirstDailyDate.year));
    engine().Touch();
    return;
  }
  const engine::PrefsStore& store = engine().prefs();
  const DailyResult result = ReadDailyResult(store, dailyShown);
  txtDaily->SetText(DailyButtonText(dailyShown, result.solved()));
  std::string info;
  if (dailyShown == today) {
    const Streak streak = StreakOf(store, today);
    info =
        "STREAK " + std::to_string(streak.current) + " \u00B7 BEST " + std::to_string(streak.best);
  } else {
    info = ShortDate(DateOfDayNumber(dailyShown)) + " \u00B7 ";
    if (result.solved())
      info += "SOLVED IN " + ClockText(result.seconds);
    else
      info += result.state == DailyState::Tried ? "NOT SOLVED" : "NOT PLAYED";
  }
  txtDailyInfo->SetText(info);
  engine().Touch();
}

void HomeScene::OnDaily() {
  Common::ClickSound();
  auto* choice = engine().Provided<DailyChoice>();
  if (choice == nullptr) return;
  // The clock may have passed midnight since the button was shown: today's is today's.
  const int64_t today = choice->Today();
  if (dailyShownToday) dailyShown = today;
  if (dailyShown < 1 || dailyShown < EarliestShown(today) || dailyShown > today) {
    ShowDaily();
    return;
  }
  choice->day = dailyShown;
  choice->pastChosen = dailyShown != today;
  engine().LoadScene("GameScene");
}

}  // namespace game
