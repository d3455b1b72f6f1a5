/*
 * Fills, shows and wires the level-complete panel. ShowCanvas puts it in its NEXT form and
 * OfferShare then turns it into the SHARE form, so OfferShare has to come second: ShowCanvas
 * clears the share text and brings NEXT back. The button listeners read that state when pressed,
 * not when Start adds them.
 */
#include "game/screens/success.h"

#include "engine/engine.h"
#include "game/common.h"
#include "game/daily/daily.h"
#include "game/screens/game_face.h"

namespace game {

std::string MeaningsText(const std::vector<std::string>& entries) {
  std::string text;
  // The blank line goes in only once there is text before it: "a" and "b" give "a", a blank line,
  // "b", and an empty list gives an empty string.
  for (const std::string& entry : entries) text += (text.empty() ? "" : "\n\n") + entry;
  return text;
}

void Success::Bind(engine::FieldBinder& b) {
  b.Ref("btnNext", btnNext);
  b.Ref("btnShare", btnShare);
  b.Ref("btnRate", btnRate);
  b.Ref("btnHome", btnHome);
  b.Ref("txtGType", txtGType);
  b.Ref("txtConent", txtConent);
  b.Ref("txtMeanings", txtMeanings);
}

void Success::Start() {
  btnNext->AddListener([this] {
    Common::ClickSound();
    // A daily has no next level: its next is tomorrow's.
    const DailyChoice* daily = engine().Provided<DailyChoice>();
    // Day 0 means an ordinary level, which is what HomeScene::SelectGameType sets.
    const bool playingDaily = daily != nullptr && daily->day > 0;
    engine().LoadScene(playingDaily || Common::GetDoneAll() != 0 ? "HomeScene" : "GameScene");
  });
  btnHome->AddListener([this] {
    Common::ClickSound();
    engine().LoadScene("HomeScene");
  });
  btnShare->AddListener([this] {
    Common::ClickSound();
    // Without an offered text there is nothing to share, so the press only clicks.
    if (shareText_.empty()) return;
    engine().log().Info("Daily result shared.");
    engine().sharer().Share(shareText_, [](const std::string& note) {
      // The panel may have gone by the time the platform answers.
      if (!note.empty() && GameFace::Inst) GameFace::Inst->ShowNotice(note);
    });
  });
  btnRate->AddListener([] {
    Common::ClickSound();
    Common::Rate();
  });
}

void Success::ShowCanvas(const std::string& title, const std::string& content,
                         const std::vector<std::string>& meanings) {
  shareText_.clear();
  btnShare->object().SetActive(false);
  btnNext->object().SetActive(true);
  txtGType->SetText(title);
  txtConent->SetText(content);
  meanings_ = meanings;
  // The entries are kept in meanings_ even when the panel has no text to show them in.
  if (txtMeanings) txtMeanings->SetText(MeaningsText(meanings));
  object().SetActive(true);
}

void Success::OfferShare(const std::string& text) {
  shareText_ = text;
  btnNext->object().SetActive(false);
  btnShare->object().SetActive(true);
}

}  // namespace game
