// The level-complete panel's meanings at their longest (60 characters each, long words): one
// entry per word with a blank line between them, inside the panel and clear of its buttons and
// other texts, drawn with the real font as the window draws it, in every window shape the game
// supports.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

#include "frontends/common/draw_list.h"
#include "frontends/common/geometry.h"
#include "frontends/desktop/text_fit.h"
#include "frontends/desktop/window_limits.h"
#include "game/puzzle/board_builder.h"
#include "game/puzzle/game_scene.h"
#include "game/puzzle/meanings.h"
#include "game/state/state_json.h"
#include "support/game_harness.h"
#include "support/word_lists.h"

namespace {

using testing_support::GameHarness;
using testing_support::HarnessOptions;
using testing_support::WordLists;

struct LongMeanings {
  int type;
  std::string pair;  // given-answer, the first level of the type
  std::string givenMeaning;
  std::string answerMeaning;
};

const LongMeanings kCases[] = {
    {0, "overwhelming-underwhelming",
     "so great in amount or force that one can hardly cope with it",
     "far less impressive or moving than one had hoped it would be"},
    {1, "councillors-counsellors", "members of a town or city council who vote on its local laws",
     "advisers who give professional help with worries of any kind"},
    {2, "considerable-substantial", "large in size, amount or importance; worth a good deal of it",
     "of real importance or worth; firmly built and strong in make"},
    // Twice as long a word as any list holds now.
    {0, "uncharacteristically-characteristically",
     "so great in amount or force that one can hardly cope with it",
     "far less impressive or moving than one had hoped it would be"},
};

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

frontend::PixelRect PixelRectOf(GameHarness& h, const std::string& path, int screenHeight) {
  const auto found = h.engine.Find(path, false);
  EXPECT_EQ(found.size(), 1u) << path;
  return found.empty() ? frontend::PixelRect{}
                       : frontend::ToPixelRect(found[0]->ScreenRect(), screenHeight);
}

bool Inside(const frontend::PixelRect& inner, const frontend::PixelRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

bool Overlap(const frontend::PixelRect& a, const frontend::PixelRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Whether any pixel of rows [from, to) of the rendered text has ink.
bool InkInRows(SDL_Surface* s, int from, int to) {
  SDL_LockSurface(s);
  bool ink = false;
  for (int y = std::max(from, 0); y < std::min(to, s->h) && !ink; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                      static_cast<ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < s->w && !ink; ++x) ink = (row[x] & s->format->Amask) != 0;
  }
  SDL_UnlockSurface(s);
  return ink;
}

class SuccessMeanings : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
  static void TearDownTestSuite() { TTF_Quit(); }

  void Check(const LongMeanings& c, frontend::Size screen) {
    SCOPED_TRACE(c.pair + " at " + std::to_string(screen.w) + "x" + std::to_string(screen.h));
    ASSERT_EQ(c.givenMeaning.size(), game::kMaxMeaningLength);
    ASSERT_EQ(c.answerMeaning.size(), game::kMaxMeaningLength);
    std::vector<std::string> heads[3] = {{"bad-good"}, {"two-too"}, {"last-final"}};
    heads[c.type] = {c.pair};
    WordLists lists(heads[0], heads[1], heads[2]);
    const std::string listFile = lists.File(c.type);
    std::ofstream(listFile.substr(0, listFile.size() - 4) + ".meanings.txt")
        << c.pair << "\t" << c.givenMeaning << "\t" << c.answerMeaning << "\n";

    HarnessOptions options;
    options.width = screen.w;
    options.height = screen.h;
    options.dpi = 0;  // as on the desktop
    options.wordsDir = lists.dir();
    GameHarness h(options);
    h.prefs.SetInt("GAME_TYPE", c.type);
    h.Load("GameScene");
    h.headless.Tap("canvasRequests/panel/btnOK");
    const std::vector<game::GridPos> path = game::GameScene::Inst->AnswerPath();
    ASSERT_FALSE(path.empty());
    h.DragAlong(path);
    h.headless.RunFor(2.55);
    ASSERT_TRUE(h.Shown("canvasSuccess"));

    // One entry per word, the word in capitals, a blank line between the two.
    const std::string given = c.pair.substr(0, c.pair.find('-'));
    const std::string answer = c.pair.substr(c.pair.find('-') + 1);
    const std::string first = Upper(given) + ": " + c.givenMeaning;
    const std::string second = Upper(answer) + ": " + c.answerMeaning;
    const nlohmann::json state = game::StateJson(h.engine, h.game->ads(), h.game->inputGuard(), 0);
    EXPECT_EQ(state["success"]["meanings"], nlohmann::json::array({first, second}));

    const frontend::Frame frame =
        frontend::BuildFrame(h.engine, {}, [](const std::string&) { return 0.0f; });
    const frontend::DrawCommand* meanings = nullptr;
    for (const frontend::DrawCommand& cmd : frame.commands)
      if (cmd.kind == frontend::DrawKind::Text && cmd.name == first + "\n\n" + second)
        meanings = &cmd;
    ASSERT_NE(meanings, nullptr) << "no text of the frame holds the two entries apart";
    EXPECT_TRUE(meanings->wrap);

    // Its box lies inside the panel and clear of everything else the panel shows.
    const int height = frame.size.h;
    EXPECT_TRUE(Inside(meanings->rect, PixelRectOf(h, "canvasSuccess/panel", height)));
    for (const char* other :
         {"txtWellDone", "txtGType", "txtConent", "btnNext", "btnHome", "btnRate"}) {
      const std::string otherPath = std::string("canvasSuccess/panel/") + other;
      EXPECT_FALSE(Overlap(meanings->rect, PixelRectOf(h, otherPath, height))) << other;
    }

    // The window fits it into that box (so nothing is cut), at the size the scene asks for.
    const frontend::PixelRect box = meanings->rect;
    desktop::FittedText all = desktop::FitText(fonts, meanings->name, meanings->fontPx, box.w,
                                               box.h, true, meanings->align);
    ASSERT_NE(all.surface, nullptr);
    EXPECT_TRUE(all.fits) << all.surface->w << "x" << all.surface->h << " in " << box.w << "x"
                          << box.h;
    EXPECT_EQ(all.px, meanings->fontPx);

    // Between the two entries, as drawn, a whole empty line: the first entry's lines, then a
    // line without ink, then the second's.
    const int unbounded = 1 << 20;
    desktop::FittedText one =
        desktop::FitText(fonts, first, all.px, box.w, unbounded, true, meanings->align);
    desktop::FittedText two =
        desktop::FitText(fonts, second, all.px, box.w, unbounded, true, meanings->align);
    ASSERT_NE(one.surface, nullptr);
    ASSERT_NE(two.surface, nullptr);
    const int skip = TTF_FontLineSkip(fonts.At(all.px));
    EXPECT_GT(one.surface->h, skip) << "the first entry wraps, so a gap must say where it ends";
    EXPECT_EQ(all.surface->h, one.surface->h + skip + two.surface->h);
    EXPECT_TRUE(InkInRows(all.surface, one.surface->h - skip, one.surface->h));
    EXPECT_FALSE(InkInRows(all.surface, one.surface->h, one.surface->h + skip));
    EXPECT_TRUE(InkInRows(all.surface, one.surface->h + skip, one.surface->h + 2 * skip));
    SDL_FreeSurface(all.surface);
    SDL_FreeSurface(one.surface);
    SDL_FreeSurface(two.surface);
  }

  desktop::FontSet fonts{LEXITRAIL_FONT};
};

TEST_F(SuccessMeanings, TwoLongestEntriesStandApartAndFitThePanelInEveryWindowShape) {
  const frontend::Size min = desktop::kMinimumWindow;
  for (const frontend::Size window : {frontend::Size{450, 800}, min, frontend::Size{3000, min.h},
                                      frontend::Size{min.w, 3000}, frontend::Size{1080, 1920}}) {
    const frontend::PixelRect game = frontend::GameViewport(window);
    for (const LongMeanings& c : kCases) Check(c, {game.w, game.h});
  }
}

}  // namespace
