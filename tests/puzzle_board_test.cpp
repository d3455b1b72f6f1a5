// Building the board: filler letters that never repeat the answer's, cell names, the order of
// the draws, and labels upper-cased while the cells keep their letters' case.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/widgets.h"
#include "game/common.h"
#include "game/puzzle/board_builder.h"

namespace {

using game::GridPos;
using Path = std::vector<GridPos>;
using Letters = std::vector<std::string>;

// The alphabet without the given letters, in order.
Letters AlphabetWithout(const std::string& excluded) {
  Letters out;
  // Scanning from 'a' to 'z' keeps the result in alphabetical order, which matters because whole
  // vectors are compared. Repeats in `excluded` change nothing further: "zzz" drops one letter.
  for (char c = 'a'; c <= 'z'; ++c)
    if (excluded.find(c) == std::string::npos) out.emplace_back(1, c);
  return out;
}

TEST(PuzzleFillerLetters, ExcludeExactlyTheLowerCaseLettersOfTheAnswer) {
  struct Case {
    std::string answer;
    Letters expected;
  };
  const std::vector<Case> cases = {
      {"good", AlphabetWithout("dgo")},
      {"", AlphabetWithout("")},
      {"zzz", AlphabetWithout("z")},
      // An upper-case letter excludes nothing; only its lower-case twin counts.
      {"Good", AlphabetWithout("do")},
      {"GOOD", AlphabetWithout("")},
      // Non-letters lie on the path but exclude no filler.
      {"it's me", AlphabetWithout("itsme")},
      {"x-1", AlphabetWithout("x")},
      {"abcdefghijklmnopqrstuvwxy", {"z"}},
      {"abcdefghijklmnopqrstuvwxyz", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(game::FillerLetters(c.answer), c.expected) << c.answer;
  // "good" holds three distinct letters, d, g and o, so 26 - 3 = 23 fillers remain. The doubled o
  // must count once.
  EXPECT_EQ(game::FillerLetters("good").size(), 23u);
}

TEST(PuzzleFillerLetters, ContainsTextComparesWholeEntriesExactly) {
  struct Case {
    std::string text;
    Letters list;
    bool expected;
  };
  // "ab" is not found in {"a", "b"} because entries are never joined, and a duplicate entry such
  // as the second o makes no difference.
  const std::vector<Case> cases = {
      {"a", {"b", "a"}, true}, {"a", {"A"}, false},       {"A", {"a"}, false},
      {"a", {}, false},        {"ab", {"a", "b"}, false}, {"o", {"g", "o", "o", "d"}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(game::ContainsText(c.text, c.list), c.expected) << c.text;
}

TEST(PuzzleFillerLetters, IsOnPathMatchesRowAndColumnTogether) {
  const Path path = {{0, 1}, {1, 2}, {2, 2}};
  EXPECT_TRUE(game::IsOnPath(0, 1, path));
  EXPECT_TRUE(game::IsOnPath(2, 2, path));
  EXPECT_FALSE(game::IsOnPath(1, 0, path));  // row and column swapped
  EXPECT_FALSE(game::IsOnPath(0, 2, path));  // a row and a column from different entries
  EXPECT_FALSE(game::IsOnPath(0, 0, {}));
}

// Fixture around BuildBoard with a fixed seed, an empty frame and a template cell whose label is a
// child object. `engine` is declared first, so it is constructed before the frame and cell and
// destroyed after them.
class PuzzleBoard : public ::testing::Test {
 protected:
  PuzzleBoard() {
    engine.random().Seed(21);
    cell->AddComponent<engine::Image>().SetSprite("template_sprite");
    cell->AddComponent<engine::Button>();
    auto txt = std::make_shared<engine::Object>("txt");
    txt->AddComponent<engine::Text>().SetColor(kTemplateColor);
    cell->AddChild(txt);
  }

  // `fillers` goes in by reference and comes back shorter, since placed letters are removed from
  // it. Another build needs a fresh FillerLetters list, and a test can inspect what is left over.
  game::Board Build(const Path& path, const std::string& answer, Letters& fillers) {
    return game::BuildBoard(*frame, *cell, 5, 5, path, answer, fillers);
  }
  static std::string Label(const game::BoardCell& c) {
    return c.button->GetComponentInChildren<engine::Text>()->text();
  }

  static constexpr engine::Color kTemplateColor{10, 20, 30, 255};
  engine::Engine engine;
  std::shared_ptr<engine::Object> frame = std::make_shared<engine::Object>("frPlayAsBoard");
  std::shared_ptr<engine::Object> cell = std::make_shared<engine::Object>("cell");
  // One cell per letter of "good", with successive entries touching, the last two steps
  // diagonally. Four of the 25 cells are on the path, so 21 need a filler.
  const Path goodPath = {{1, 1}, {1, 2}, {2, 3}, {3, 4}};
};

TEST_F(PuzzleBoard, ClonesAreNamedAfterRowAndColumnInRowMajorOrder) {
  Letters fillers = game::FillerLetters("good");
  const game::Board board = Build(goodPath, "good", fillers);
  ASSERT_EQ(frame->ChildCount(), 25);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) {
      // Row-major order makes cell (r, c) child r * 5 + c: (3, 4) is 3 * 5 + 4 = 19. The board
      // entry must refer to this very object, hence the pointer comparison.
      engine::Object* child = frame->Child(r * 5 + c);
      EXPECT_EQ(child->name(), "btn_" + std::to_string(r) + "_" + std::to_string(c));
      EXPECT_EQ(board[static_cast<size_t>(r)][static_cast<size_t>(c)].button.get(), child);
    }
  // Counting clones from 1, the 20th is row 3, column 4.
  EXPECT_EQ(frame->Child(19)->name(), "btn_3_4");
  EXPECT_EQ(cell->name(), "cell");
  EXPECT_EQ(cell->ChildCount(), 1);
}

TEST_F(PuzzleBoard, FillersAreDrawnInRowMajorOrderOfTheCellsOffThePath) {
  Letters fillers = game::FillerLetters("good");
  // The draw counter is compared as a difference: one draw for a cell off the path and none for a
  // path cell gives 25 - 4 = 21.
  const uint64_t before = engine.random().draws();
  const game::Board board = Build(goodPath, "good", fillers);
  EXPECT_EQ(engine.random().draws() - before, 21u);

  // Replay the draws on a twin source against the same shrinking list.
  engine::Random twin(21);
  // The replay relies on the engine's source, seeded with 21 in the fixture, having drawn nothing
  // before Build; an earlier draw would shift the letters compared below.
  Letters remaining = game::FillerLetters("good");
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) {
      if (game::IsOnPath(r, c, goodPath)) continue;
      // The range follows the shrinking list: 23 entries for (0, 0), 3 for the last cell (4, 4).
      // The upper bound is exclusive, so k is a valid index.
      const auto k = static_cast<size_t>(twin.Range(0, static_cast<int>(remaining.size())));
      const game::BoardCell& cellAt = board[static_cast<size_t>(r)][static_cast<size_t>(c)];
      EXPECT_EQ(cellAt.letter, remaining[k]) << r << "," << c;
      EXPECT_EQ(Label(cellAt), game::Upper(remaining[k])) << r << "," << c;
      // Erasing keeps the remaining letters in order. Filling the gap with the last letter instead
      // would give later indices other letters and break the match.
      remaining.erase(remaining.begin() + static_cast<long>(k));
    }
  EXPECT_EQ(fillers, remaining);
  EXPECT_EQ(fillers.size(), 2u);
}

TEST_F(PuzzleBoard, FillersNeverRepeatEachOtherOrALowerCaseAnswerLetter) {
  for (uint64_t seed = 1; seed <= 25; ++seed) {
    // Clones are added as children, so without a new frame the previous seed's 25 would still be
    // there.
    frame = std::make_shared<engine::Object>("frPlayAsBoard");
    engine.random().Seed(seed);
    Letters fillers = game::FillerLetters("good");
    const game::Board board = Build(goodPath, "good", fillers);
    std::set<std::string> shown;
    int fillerCells = 0;
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 5; ++c) {
        if (game::IsOnPath(r, c, goodPath)) continue;
        const std::string& letter = board[static_cast<size_t>(r)][static_cast<size_t>(c)].letter;
        ++fillerCells;
        EXPECT_TRUE(shown.insert(letter).second) << "seed " << seed << " repeats " << letter;
        EXPECT_EQ(std::string("god").find(letter), std::string::npos) << "seed " << seed;
      }
    EXPECT_EQ(fillerCells, 21);
    // What was placed and what is left make up the filler list exactly.
    for (const std::string& left : fillers) EXPECT_TRUE(shown.insert(left).second);
    // 21 placed and 2 left over add up to the 23 fillers. The set iterates in sorted order, which
    // is also the order FillerLetters returns, so the vectors compare directly.
    EXPECT_EQ(Letters(shown.begin(), shown.end()), game::FillerLetters("good"));
  }
}

TEST_F(PuzzleBoard, PathCellsHoldTheAnswerLabelsUpperCasedLettersAsWritten) {
  const std::string answer = "GoOd";
  Letters fillers = game::FillerLetters(answer);
  const game::Board board = Build(goodPath, answer, fillers);
  const Letters letters = {"G", "o", "O", "d"};
  const Letters labels = {"G", "O", "O", "D"};
  for (size_t i = 0; i < goodPath.size(); ++i) {
    const game::BoardCell& c =
        board[static_cast<size_t>(goodPath[i].row)][static_cast<size_t>(goodPath[i].col)];
    EXPECT_EQ(c.letter, letters[i]) << i;
    EXPECT_EQ(Label(c), labels[i]) << i;
    EXPECT_FALSE(c.selected);
    EXPECT_EQ(c.hinted, 0);
  }
  // The upper-case G and O excluded nothing: g stays a filler, o does not.
  EXPECT_TRUE(game::ContainsText("g", game::FillerLetters(answer)));
  EXPECT_FALSE(game::ContainsText("o", game::FillerLetters(answer)));
}

TEST_F(PuzzleBoard, NonLettersArePlacedOnThePathLikeLetters) {
  const std::string answer = "i'm ok";
  const Path path = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 4}};
  // Four letters, i, m, o and k, are excluded, leaving 22 fillers. The path takes 6 cells,
  // apostrophe and space included, so 25 - 6 = 19 are drawn and 3 stay.
  Letters fillers = game::FillerLetters(answer);
  const uint64_t before = engine.random().draws();
  const game::Board board = Build(path, answer, fillers);
  EXPECT_EQ(engine.random().draws() - before, 19u);
  std::string word, shown;
  for (const GridPos& p : path) {
    word += board[static_cast<size_t>(p.row)][static_cast<size_t>(p.col)].letter;
    shown += Label(board[static_cast<size_t>(p.row)][static_cast<size_t>(p.col)]);
  }
  EXPECT_EQ(word, "i'm ok");
  EXPECT_EQ(shown, "I'M OK");
  EXPECT_EQ(fillers.size(), 22u - 19u);
}

TEST_F(PuzzleBoard, ConstructionSetsNoSpriteAndNoColour) {
  Letters fillers = game::FillerLetters("good");
  Build(goodPath, "good", fillers);
  for (int i = 0; i < frame->ChildCount(); ++i) {
    engine::Object* child = frame->Child(i);
    EXPECT_EQ(child->GetComponentInChildren<engine::Image>()->sprite(), "template_sprite");
    EXPECT_EQ(child->GetComponentInChildren<engine::Text>()->color(), kTemplateColor);
  }
}

// Only a path cut short by the retry bound leaves too few fillers; building stops at the first
// cell that would need one instead of drawing from an empty list.
TEST_F(PuzzleBoard, RunningOutOfFillersStopsBuilding) {
  const std::string answer = "abcdefghijklmnopqrstuvwxyz";
  const Path shortPath = {{0, 0}, {0, 1}, {4, 4}};
  // The full alphabet as answer leaves no fillers at all. Row-major building places a and b, then
  // reaches (0, 2), which is off the path: nothing can be drawn, so the draw count stays put and
  // the frame keeps two children.
  Letters fillers = game::FillerLetters(answer);
  const uint64_t before = engine.random().draws();
  const game::Board board = Build(shortPath, answer, fillers);
  EXPECT_EQ(engine.random().draws(), before);
  EXPECT_EQ(frame->ChildCount(), 2);
  EXPECT_EQ(board[0][0].letter, "a");
  EXPECT_EQ(board[0][1].letter, "b");
  EXPECT_EQ(Label(board[0][1]), "B");
  EXPECT_FALSE(board[0][2].button.alive());
  // A path cell past the stop stays unbuilt and gets no letter.
  EXPECT_FALSE(board[4][4].button.alive());
  EXPECT_EQ(board[4][4].letter, "");
}

}  // namespace
