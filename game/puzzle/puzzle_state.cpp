/*
 * Keeps a level's picks, hint marks and solved flag in step. Every new pick goes through CanPick,
 * and picks leave only from the end or all at once, so picked_ stays a chain of distinct, touching
 * cells. SetLetters has to run before picking, since without letters no cell is on the board.
 */
#include "game/puzzle/puzzle_state.h"

#include <algorithm>

#include "game/puzzle/letter_case.h"

namespace game {

namespace {

bool Holds(const std::vector<GridPos>& cells, GridPos cell) {
  return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

}  // namespace

PuzzleState::PuzzleState(std::string answer, std::vector<GridPos> answerPath)
    : answer_(std::move(answer)), answerPath_(std::move(answerPath)) {}

void PuzzleState::SetLetters(Letters letters) {
  letters_ = std::move(letters);
  picked_.clear();
  hinted_.clear();
  solved_ = false;
}

bool PuzzleState::OnBoard(GridPos cell) const {
  // A negative row or column turns into an index past every end.
  return static_cast<size_t>(cell.row) < letters_.size() &&
         static_cast<size_t>(cell.col) < letters_[static_cast<size_t>(cell.row)].size();
}

const std::string& PuzzleState::LetterAt(GridPos cell) const {
  // Static because the result is a reference, which must outlive this call.
  static const std::string none;
  if (!OnBoard(cell)) return none;
  return letters_[static_cast<size_t>(cell.row)][static_cast<size_t>(cell.col)];
}

bool PuzzleState::OnAnswerPath(GridPos cell) const {
  return Holds(answerPath_, cell);
}

bool PuzzleState::IsPicked(GridPos cell) const {
  return Holds(picked_, cell);
}

std::optional<size_t> PuzzleState::PickIndex(GridPos cell) const {
  const auto it = std::find(picked_.begin(), picked_.end(), cell);
  if (it == picked_.end()) return std::nullopt;
  return static_cast<size_t>(it - picked_.begin());
}

std::string PuzzleState::WordOf(const std::vector<GridPos>& cells) const {
  std::string word;
  for (const GridPos& cell : cells) word += LetterAt(cell);
  return word;
}

bool PuzzleState::CanPick(GridPos cell) const {
  if (!OnBoard(cell) || IsPicked(cell)) return false;
  // The empty test comes first, as back() needs at least one pick.
  return picked_.empty() || Touching(picked_.back(), cell);
}

bool PuzzleState::Pick(GridPos cell) {
  if (!CanPick(cell)) return false;
  picked_.push_back(cell);
  return true;
}

std::vector<GridPos> PuzzleState::CutBackTo(GridPos cell) {
  std::vector<GridPos> dropped;
  const std::optional<size_t> k = PickIndex(cell);
  if (!k) return dropped;
  // With five picks and the cell at index 1, this pops indexes 4, 3 and 2 and leaves two.
  while (picked_.size() > *k + 1) {
    dropped.push_back(picked_.back());
    picked_.pop_back();
  }
  return dropped;
}

std::optional<GridPos> PuzzleState::DropLast() {
  if (picked_.empty()) return std::nullopt;
  const GridPos last = picked_.back();
  picked_.pop_back();
  return last;
}

std::vector<GridPos> PuzzleState::ClearPicks() {
  std::vector<GridPos> dropped;
  dropped.swap(picked_);
  return dropped;
}

bool PuzzleState::IsAnswerCorrect() const {
  // Without the empty test, a state with no answer and no picks would compare "" with "" and count
  // as correct.
  return !answer_.empty() && Lower(Word()) == Lower(answer_);
}

PuzzleState::Verdict PuzzleState::Try() {
  // The word is tested before solved_, so a wrong word on a solved level still drops the picks and
  // gives Wrong, while solved_ stays true.
  if (IsAnswerCorrect()) {
    if (solved_) return Verdict::SolvedBefore;
    solved_ = true;
    return Verdict::Solved;
  }
  picked_.clear();
  return Verdict::Wrong;
}

bool PuzzleState::IsHinted(GridPos cell) const {
  return Holds(hinted_, cell);
}

// Built afresh on each call: a list taken before MarkHint still holds the cell marked since.
std::vector<GridPos> PuzzleState::UnhintedPathCells() const {
  std::vector<GridPos> cells;
  for (const GridPos& cell : answerPath_)
    if (!IsHinted(cell)) cells.push_back(cell);
  return cells;
}

bool PuzzleState::MarkHint(GridPos cell) {
  if (!OnAnswerPath(cell) || IsHinted(cell)) return false;
  hinted_.push_back(cell);
  return true;
}

}  // namespace game
