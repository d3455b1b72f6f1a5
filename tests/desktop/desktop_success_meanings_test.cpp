// The level-complete panel's meanings at their longest: two meanings at the longest a meanings
// file may hold, one shared meaning with two examples at theirs, and the longest lines the
// shipped files hold. Each entry stands a blank line from the next, inside the panel and clear
// of its buttons and other texts, laid out as every frontend draws it (measured as the real font
// measures), in every window shape the game supports.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "frontends/common/draw_list.h"
#include "frontends/common/geometry.h"
#include "frontends/desktop/font_set.h"
#include "frontends/desktop/window_limits.h"
#include "game/puzzle/board_builder.h"
#include "game/puzzle/game_scene.h"
#include "game/puzzle/meanings.h"
#include "game/screens/success.h"
#include "game/state/state_json.h"
#include "support/game_harness.h"
#include "support/word_lists.h"

namespace {

using testing_support::GameHarness;
using testing_support::HarnessOptions;
using testing_support::WordLists;

struct LongMeanings {
  int type;
  std::string line;  // a meanings file's line: the first level of the type
};

// Texts of exactly `n` characters, of ordinary words.
std::string Text(size_t n) {
  const std::string words =
      "a thing of great size and weight that moves slowly through deep and dark water "
      "toward the distant shore where nothing grows and nobody has ever lived or worked ";
  std::string text = words.substr(0, n);
  if (text.back() == ' ') text.back() = 'e';
  return text;
}

std::vector<LongMeanings> Cases() {
  const std::string meaning = Text(game::kMaxMeaningLength);
  const std::string example = Text(game::kMaxExampleLength);
  std::vector<LongMeanings> cases = {
      {0, "overwhelming-underwhelming\t" + meaning + "\t" + meaning},
      {2, "considerable-substantial\t" + meaning + "\t" + example + "\t" + example},
      // Twice as long a word as any list holds now.
      {0, "uncharacteristically-characteristically\t" + meaning + "\t" + meaning},
  };
  // The longest line of each shipped file.
  const char* files[] = {"antonyms", "homophones", "synonyms"};
  for (int type = 0; type < 3; ++type) {
    std::ifstream in(std::string(LEXITRAIL_SOURCE_DIR) + "/assets/words/" + files[type] +
                     ".meanings.txt");
    std::string line, longest;
    while (std::getline(in, line))
      if (line.size() > longest.size()) longest = line;
    EXPECT_FALSE(longest.empty()) << files[type];
    cases.push_back({type, longest});
  }
  return cases;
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

class SuccessMeanings : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
  static void TearDownTestSuite() { TTF_Quit(); }

  void Check(const LongMeanings& c, frontend::Size screen) {
    const std::string pair = c.line.substr(0, c.line.find('\t'));
    SCOPED_TRACE(pair + " at " + std::to_string(screen.w) + "x" + std::to_string(screen.h));
    std::string fault;
    const std::optional<game::LevelMeanings> parsed = game::ParseMeaningsLine(c.line, fault);
    ASSERT_TRUE(parsed.has_value()) << fault;
    std::vector<std::string> heads[3] = {{"bad-good"}, {"two-too"}, {"last-final"}};
    heads[c.type] = {pair};
    WordLists lists(heads[0], heads[1], heads[2]);
    const std::string listFile = lists.File(c.type);
    std::ofstream(listFile.substr(0, listFile.size() - 4) + ".meanings.txt") << c.line << "\n";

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

    // One entry per word (or the shared meaning and one example a word), as the driver reports.
    const std::vector<std::string> entries = game::MeaningLines(*parsed);
    ASSERT_EQ(entries.size(), parsed->shared ? 3u : 2u);
    const nlohmann::json state = game::StateJson(h.engine, h.game->ads(), h.game->inputGuard(), 0);
    EXPECT_EQ(state["success"]["meanings"], nlohmann::json(entries));

    const frontend::Frame frame =
        frontend::BuildFrame(h.engine, {}, [](const std::string&) { return 0.0f; });
    const frontend::DrawCommand* meanings = nullptr;
    for (const frontend::DrawCommand& cmd : frame.commands)
      if (cmd.kind == frontend::DrawKind::Text && cmd.name == game::MeaningsText(entries))
        meanings = &cmd;
    ASSERT_NE(meanings, nullptr) << "no text of the frame holds the entries apart";
    EXPECT_TRUE(meanings->wrap);

    // Its box lies inside the panel and clear of everything else the panel shows.
    const int height = frame.size.h;
    EXPECT_TRUE(Inside(meanings->rect, PixelRectOf(h, "canvasSuccess/panel", height)));
    for (const char* other :
         {"txtWellDone", "txtGType", "txtConent", "btnNext", "btnHome", "btnRate"}) {
      const std::string otherPath = std::string("canvasSuccess/panel/") + other;
      EXPECT_FALSE(Overlap(meanings->rect, PixelRectOf(h, otherPath, height))) << other;
    }

    // The layout fits it into that box (so nothing is cut), at the size the scene asks for.
    const frontend::PixelRect box = meanings->rect;
    EXPECT_TRUE(meanings->fits) << meanings->lines.size() << " lines in " << box.w << "x" << box.h;
    int asked = 0;
    h.engine.ForEachObject([&](engine::Object& o) {
      const auto* t = o.GetComponent<engine::Text>();
      if (t != nullptr && t->text() == meanings->name)
        asked = static_cast<int>(std::lround(t->fontSize * h.engine.screen().scale()));
    });
    EXPECT_EQ(meanings->fontPx, asked);

    // Between two entries a whole empty line: each entry's lines, joined, are the entry, an
    // empty line follows each but the last, the first entry wraps (so a gap must say where it
    // ends), the lines stand a line apart, and each is as wide as the font draws it.
    std::vector<std::string> drawn(1);
    std::vector<size_t> lines_of(1, 0);
    TTF_Font* font = fonts.At(meanings->fontPx);
    for (size_t k = 0; k < meanings->lines.size(); ++k) {
      const frontend::TextLine& line = meanings->lines[k];
      if (k > 0) {
        EXPECT_EQ(line.box.y - meanings->lines[k - 1].box.y, TTF_FontLineSkip(font));
      }
      if (line.text.empty()) {
        drawn.emplace_back();
        lines_of.push_back(0);
        continue;
      }
      drawn.back() += line.text;
      ++lines_of.back();
      int w = 0, line_h = 0;
      TTF_SizeUTF8(font, line.text.c_str(), &w, &line_h);
      EXPECT_EQ(w, line.box.w) << line.text;
    }
    EXPECT_EQ(drawn, entries);
    EXPECT_GT(lines_of.front(), 1u) << "the first entry wraps, so a gap must say where it ends";
  }

  desktop::FontSet fonts{LEXITRAIL_FONT};
};

TEST_F(SuccessMeanings, LongestEntriesStandApartAndFitThePanelInEveryWindowShape) {
  const frontend::Size min = desktop::kMinimumWindow;
  for (const frontend::Size window : {frontend::Size{450, 800}, min, frontend::Size{3000, min.h},
                                      frontend::Size{min.w, 3000}, frontend::Size{1080, 1920}}) {
    const frontend::PixelRect game = frontend::GameViewport(window);
    for (const LongMeanings& c : Cases()) Check(c, {game.w, game.h});
  }
}

}  // namespace
