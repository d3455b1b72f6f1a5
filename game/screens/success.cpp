#include "game/screens/success.h"

#include "engine/engine.h"
#include "game/progress/common.h"

namespace game {

void Success::Bind(engine::FieldBinder& b) {
  b.Ref("btnNext", btnNext);
  b.Ref("btnRate", btnRate);
  b.Ref("btnHome", btnHome);
  b.Ref("txtGType", txtGType);
  b.Ref("txtConent", txtConent);
  b.Ref("txtMeanings", txtMeanings);
}

void Success::Start() {
  btnNext->AddListener([] {
    Common::ClickSound();
    engine::Engine::Current().LoadScene(Common::GetDoneAll() != 0 ? "HomeScene" : "GameScene");
  });
  btnHome->AddListener([] {
    Common::ClickSound();
    engine::Engine::Current().LoadScene("HomeScene");
  });
  btnRate->AddListener([] {
    Common::ClickSound();
    Common::Rate();
  });
}

void Success::ShowCanvas(const std::string& title, const std::string& content,
                         const std::vector<std::string>& meanings) {
  txtGType->SetText(title);
  txtConent->SetText(content);
  meanings_ = meanings;
  std::string lines;
  for (const std::string& line : meanings) lines += (lines.empty() ? "" : "\n") + line;
  if (txtMeanings) txtMeanings->SetText(lines);
  object().SetActive(true);
}

}  // namespace game
