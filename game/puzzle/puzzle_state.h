// PuzzleState: the level being played as a plain value, with no engine and no screen behind it:
// the board's letters, the answer and where it lies, the cells picked so far in the order they
// were picked, the cells hints have marked, and whether the level is solved. The puzzle
// controller changes it through these operations and shows what they return; a drag, the keys
// and taps on cells all pick through the same rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/puzzle/grid.h"

namespace game {

class PuzzleState {
 public:
  // Each cell's letter, [row][col], one character as the word list or the filler draw wrote it;
  // "" for a cell that holds none.
  using Letters = std::vector<std::vector<std::string>>;

  // What trying the picked word gave.
  enum class Verdict {
    Solved,        // the word is the answer: the level is solved now
    SolvedBefore,  // the answer again, on a level already solved: nothing changes
    Wrong,         // not the answer: every pick is dropped
  };

  // No level: no board, no answer; nothing can be picked or marked.
  PuzzleState() = default;
  // A level whose answer lies along the path (entry i holds letter i); the board's letters follow
  // with SetLetters once they are drawn.
  PuzzleState(std::string answer, std::vector<GridPos> answerPath);
  // Lays the board's letters; the level starts afresh on them: no picks, no marks, not solved.
  void SetLetters(Letters letters);

  // The board: the cells that SetLetters gave a place, lettered or not.
  bool OnBoard(GridPos cell) const;
  // The cell's letter; "" off the board.
  const std::string& LetterAt(GridPos cell) const;
  const std::string& Answer() const { return answer_; }
  const std::vector<GridPos>& AnswerPath() const { return answerPath_; }
  bool OnAnswerPath(GridPos cell) const;

  // Picking. The picks are distinct cells of the board, each touching the one before it.
  const std::vector<GridPos>& Picked() const { return picked_; }
  bool IsPicked(GridPos cell) const;
  // Where the cell stands in the picks, or nothing when it is not picked.
  std::optional<size_t> PickIndex(GridPos cell) const;
  // The letters of the picked cells in pick order, as stored (not upper-cased).
  std::string Word() const { return WordOf(picked_); }
  // The letters of the given cells in order; a cell off the board adds nothing.
  std::string WordOf(const std::vector<GridPos>& cells) const;
  // True when Pick would take the cell: it is on the board and not picked, and it touches the
  // last picked cell (any cell does while nothing is picked).
  bool CanPick(GridPos cell) const;
  // Appends the cell to the picks when CanPick allows it; true when it did.
  bool Pick(GridPos cell);
  // Drops every pick after the given picked cell, which stays the last one; returns the cells
  // dropped, the last picked first. Nothing changes for a cell that is not picked, or is last.
  std::vector<GridPos> CutBackTo(GridPos cell);
  // Drops the last pick and returns it, or nothing when there was none.
  std::optional<GridPos> DropLast();
  // Drops every pick; returns the cells dropped, in pick order.
  std::vector<GridPos> ClearPicks();

  // True when the picked letters spell the answer, whatever cells carry them, without regard to
  // case.
  bool IsAnswerCorrect() const;
  // Tries the picked word: a right one solves the level and keeps its picks, a wrong one drops
  // them.
  Verdict Try();
  bool Solved() const { return solved_; }

  // Hint marks. Only cells of the answer path are ever marked, each once.
  bool IsHinted(GridPos cell) const;
  // The cells of the answer path not yet marked, in path order.
  std::vector<GridPos> UnhintedPathCells() const;
  // Marks a cell of the answer path; false (and nothing changes) for a cell off the path or
  // marked before.
  bool MarkHint(GridPos cell);
  // The cells marked so far, in the order they were marked.
  const std::vector<GridPos>& Hinted() const { return hinted_; }
  // True when a hint would have nothing left to mark: every cell of the answer is marked.
  bool AllLettersShown() const { return !answerPath_.empty() && UnhintedPathCells().empty(); }

 private:
  std::string answer_;
  std::vector<GridPos> answerPath_;
  Letters letters_;
  std::vector<GridPos> picked_;
  std::vector<GridPos> hinted_;
  bool solved_ = false;
};

}  // namespace game
