/*
 * Exports the save as a code and replaces the save from one. Export encodes the saved values and
 * hands the code to the platform; Import asks the platform for text, which comes back through a
 * callback to Offer. Offer decodes it, keeps the values in offered_ and sets waiting_, and only
 * then does OnOK write them; otherwise OK merely closes. Show turns the board's touches off and
 * OnClose turns them on again.
 */
#include "game/screens/save_transfer_dialog.h"

#include "engine/engine.h"
#include "game/common.h"
#include "game/keyboard.h"
#include "game/progress/save_transfer.h"
#include "game/puzzle/letter_case.h"
#include "game/puzzle/game_scene.h"

namespace game {

void SaveTransferDialog::Bind(engine::FieldBinder& b) {
  b.Ref("txtTitle", txtTitle);
  b.Ref("txtContent", txtContent);
  b.Ref("btnOK", btnOK);
  b.Ref("txtOK", txtOK);
  b.Ref("btnClose", btnClose);
}

void SaveTransferDialog::Start() {
  btnOK->AddListener([this] { OnOK(); });
  btnClose->AddListener([this] { OnClose(); });
}

// Puts a space before each index divisible by 4 except 0, so ABCDEFGHIJ becomes ABCD EFGH IJ with
// no space at either end.
std::string SaveTransferDialog::Grouped(const std::string& code) {
  std::string out;
  for (size_t i = 0; i < code.size(); ++i) {
    if (i > 0 && i % 4 == 0) out += ' ';
    out += code[i];
  }
  return out;
}

void SaveTransferDialog::Show(const std::string& title, const std::string& content,
                              const std::string& ok) {
  txtTitle->SetText(title);
  txtContent->SetText(content);
  txtOK->SetText(ok);
  if (GameScene::Inst) GameScene::Inst->touchAllowed = false;
  object().SetActive(true);
}

void SaveTransferDialog::Export() {
  waiting_ = false;
  const std::string code = EncodeSaveCode(engine().prefs().All());
  SaveTransfer* transfer = engine().Provided<SaveTransfer>();
  if (transfer == nullptr) {
    Show("EXPORT",
         "THIS VERSION OF THE GAME CANNOT HAND OUT THE CODE. WRITE IT DOWN: " + Grouped(code),
         "OK");
    return;
  }
  const std::string said = transfer->Give(code);
  // The platform shows the code itself (the web page's box): nothing more to show here.
  if (said.empty()) {
    // Needed even though Show was not called: it gives the board back the touches that opening the
    // settings panel took away.
    OnClose();
    return;
  }
  Show("EXPORT", said + " " + Grouped(code), "OK");
}

void SaveTransferDialog::Import() {
  waiting_ = false;
  SaveTransfer* transfer = engine().Provided<SaveTransfer>();
  if (transfer == nullptr) {
    Show("IMPORT", "THIS VERSION OF THE GAME CANNOT READ A CODE.", "OK");
    return;
  }
  // The board takes touches again while the platform asks (a page's box is over it, and a
  // cancelled box answers nothing); the answer may come after this panel is gone.
  if (GameScene::Inst) GameScene::Inst->touchAllowed = true;
  transfer->Ask([self = Self<SaveTransferDialog>()](const std::string& text) {
    if (self) self->Offer(text);
  });
}

void SaveTransferDialog::Offer(const std::string& text) {
  const SaveCodeRead read = DecodeSaveCode(text);
  if (!read.ok()) {
    // A refused code also drops an import still waiting, so OK then closes instead of replacing
    // the save.
    waiting_ = false;
    engine().log().Info("Save code refused: " + read.error);
    Show("IMPORT", Upper(read.error) + ". NOTHING WAS CHANGED.", "OK");
    return;
  }
  offered_ = read.values;
  waiting_ = true;
  Show("IMPORT",
       "THIS CODE HOLDS " + SaveSummary(read.values) +
           ". REPLACE YOUR PROGRESS ON THIS DEVICE WITH IT?",
       "REPLACE");
}

void SaveTransferDialog::OnOK() {
  Common::ClickSound();
  if (!waiting_) {
    OnClose();
    return;
  }
  waiting_ = false;
  // Read before the write, since the event needs both the old and the new balance; equal balances
  // raise nothing.
  const int32_t coins_before = Common::GetInt(Common::KEY_TOTAL_COIN);
  Common::WriteTogether([this] { WriteSave(engine().prefs(), offered_); });
  engine().log().Info("Progress replaced from a save code: " + SaveSummary(offered_));
  const int32_t coins_after = Common::GetInt(Common::KEY_TOTAL_COIN);
  if (const CoinEvent* coins = engine().Provided<CoinEvent>(); coins && coins_before != coins_after)
    coins->Raise(coins_before, coins_after);
  // Every screen reads the new progress from the start: back to the home screen.
  engine().LoadScene("HomeScene");
}

// Clearing both the flag and the values means that a cancelled import cannot be written by a later
// OK.
void SaveTransferDialog::OnClose() {
  waiting_ = false;
  offered_.clear();
  if (GameScene::Inst) GameScene::Inst->touchAllowed = true;
  object().SetActive(false);
}

// Returns true for every key, also the ones it does not act on.
bool SaveTransferDialog::OnKeyDown(engine::Key key) {
  if (key == engine::Key::Escape) PressButton(btnClose.get());
  if (key == engine::Key::Enter) PressButton(btnOK.get());
  return true;
}

}  // namespace game
