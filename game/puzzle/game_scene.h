// GameScene: the view and controller of the puzzle screen. The level being played is a
// PuzzleState; the controller turns pointer events and keys into its operations and shows what
// they change: cell skins, the joining lines, the picked letters, the answer's feedback.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/binder.h"
#include "engine/handle.h"
#include "engine/keys.h"
#include "engine/object.h"
#include "engine/widgets.h"
#include "game/daily/daily.h"
#include "game/puzzle/board_builder.h"
#include "game/puzzle/grid.h"
#include "game/puzzle/puzzle_state.h"

namespace game {

class GameScene : public engine::ComponentOf<GameScene>, public engine::KeyHandler {
 public:
  static constexpr const char* kTypeName = "GameScene";
  static inline engine::Handle<GameScene> Inst;

  // Set in the scene data, never by code.
  engine::Handle<engine::Button> btnSettings;
  engine::Handle<engine::Text> txtGName;
  engine::Handle<engine::Text> txtSrc;
  engine::Handle<engine::Button> btnHint;
  engine::Handle<engine::Text> txtSliding;
  std::vector<std::string> texAssets;  // the three word lists, by game type
  engine::Handle<engine::Object> btnSkinHLPrefab;
  engine::Handle<engine::Object> btnSkinNormalPrefab;
  engine::Handle<engine::Object> btnSkinHintPrefab;
  engine::Handle<engine::Object> btnSkinSolvedPrefab;
  engine::Handle<engine::Object> btnSkinWrongPrefab;
  engine::Handle<engine::Object> btnAsBoardChildPrefab;
  engine::Handle<engine::Object> frFill;
  engine::Handle<engine::Object> frPlayAsBoard;
  engine::Handle<engine::Object> lineRens;
  // The colour of the lines along a right answer's trail.
  engine::Color solvedLineColor{34, 146, 96, 235};
  engine::Handle<engine::Object> keyCursor;  // the keyboard cursor's marker
  // Tries the picked word when letters are picked by tapping; shown beside them while any are.
  engine::Handle<engine::Button> btnTry;

  void Bind(engine::FieldBinder& b) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The cells' forwarders call these. As a drag: a press starts a word, entering a cell extends
  // or cuts it back, the release tries it. Picking by tapping: a press and release on one cell is
  // a tap (TapCell), while a press that moves on into another cell plays as a drag.
  void PointerDown(const std::string& name);
  void PointerMove(const std::string& name);
  void PointerUp();
  // Ends the drag without judging it (Escape, the screen turning under the finger, the browser
  // taking the touch): the picks are dropped, nothing is shown as wrong and no sound plays. A
  // press that is still only a tap is forgotten instead, and the tapped word stays. False when
  // neither was on.
  bool CancelDrag();
  // One tap on a cell, as the keyboard's Space and a tap pick: with no word open it starts one;
  // the last picked cell is dropped; an earlier picked cell cuts the word back to it; a cell
  // touching the last picked one is added; any other cell changes nothing.
  void TapCell(GridPos cell);
  // Drops the last picked cell; the word closes with the first one.
  void DropLastPick();
  // Judges the word that is open, as the release of a drag does; nothing when none is.
  void TryWord();
  // Takes up the saved way of picking letters (the settings' switch, or a script's `set`) when it
  // changed: a word left open is dropped, so a pointer that is not pressed never picks. Every
  // pointer event and key on the board calls it first.
  void FollowPickMode();
  bool PickingByTaps() const { return pickByTaps; }
  // Escape with no panel open: drops the picks, or goes home when there are none.
  bool GoBack();
  // Keyboard play: the arrows move the cursor, Space picks, Backspace drops, Enter lets go.
  bool OnKeyDown(engine::Key key) override;

  // Writes the progress and pay of a level solved but not yet completed (the wait before its
  // panel) at once, as the game stops or hides; the panel still opens when the wait ends, without
  // paying again. False when nothing was waiting.
  bool Settle();

  // Hints, definitions and rewards.
  void Hint();
  // The game type's definition in the request dialog; with `howToPlay`, how to play below it.
  void ShowDef(bool howToPlay = false);
  void RewardSuccess();

  // True when a hint would have nothing left to mark: every cell of the answer is marked.
  bool AllLettersShown() const { return puzzle.AllLettersShown(); }

  bool GetTouchAllowedState() const { return touchAllowed; }
  void SetTouchAllowedState(bool value) { touchAllowed = value; }

  bool touchAllowed = true;

  // What the board shows of the last release: the solved trail, or a wrong word shaking.
  enum class Feedback { None, Right, Wrong };
  Feedback FeedbackShown() const { return feedback; }
  // How long a wrong word shakes before its cells clear.
  static constexpr float kWrongSeconds = 0.35f;

  // Read-only views for the screens, the driver and tests.
  const PuzzleState& State() const { return puzzle; }
  const std::vector<GridPos>& AnswerPath() const { return puzzle.AnswerPath(); }
  const std::vector<GridPos>& Selection() const { return puzzle.Picked(); }
  // Each cell's object with what the state says of it; empty until the board is built.
  Board GetBoard() const;
  bool BannerFits() const { return bannerFits; }
  // The date's puzzle when the screen plays a daily, else null.
  const DailyPlay* Daily() const { return daily ? &*daily : nullptr; }
  // The game type on the board: the daily's, or the one chosen on the home screen.
  int32_t TypeShown() const { return typeShown; }
  // The cell under the keyboard cursor, once a key has shown it.
  std::optional<GridPos> KeyCursor() const {
    return keyCursorShown ? std::optional<GridPos>(keyCursorAt) : std::nullopt;
  }
  bool Dragging() const { return dragging; }
  const std::string& AnswerWord() const { return puzzle.Answer(); }
  const std::string& SourceWord() const { return sourceWord; }
  const std::vector<std::string>& Meanings() const { return meaningLines; }
  const std::string& PromptText() const { return promptText; }
  int LineCount() const { return static_cast<int>(lineRenderers.size()); }
  const engine::LineRenderer* Line(int i) const {
    return lineRenderers.at(static_cast<size_t>(i)).get();
  }

  // Splits "btn_<row>_<col>" into (row, col); (-1, -1) for anything else.
  static std::array<int32_t, 2> ParseCellName(const std::string& name);
  static bool IsNeighbour(int32_t row1, int32_t col1, int32_t row2, int32_t col2);

 private:
  // Start sequence helpers.
  // Starts the date chosen on the home screen, if one was; false for the type's levels.
  bool BeginDaily();
  // Draws the answer path and builds the board, opening the type's definition in between when
  // asked; false when no path could be drawn.
  bool MakeBoard(const std::string& answer, bool showDefinition);
  // The daily's wrong words, hints and time go to the store together with what they come with.
  void NoteDaily(void (DailyPlay::*note)(double));
  // The level-complete panel's body for the daily: the pair, the result and the streak.
  std::string DailyResultText() const;
  // The streak as of today, and the daily's result as a text to share.
  Streak DailyStreak() const;
  std::string DailyShareText() const;
  // Opens the panel on a date solved before: the result stands and nothing is paid.
  void ShowDailySolvedBefore();
  bool LoadLevelLine(int32_t type, int32_t level, std::string& given, std::string& answer);
  // Fills meaningLines for the level just loaded (type already checked). When the frontend
  // brings the meanings later (engine::Resources::Await), they are read when the level ends.
  void LoadMeanings(int32_t type, int32_t level, const std::string& answer);
  // The level's meanings for its level-complete panel, read now if they were on their way.
  const std::vector<std::string>& MeaningsForPanel();

  // Drag selection.
  std::string SelectionText(const std::vector<GridPos>& cells) const;
  // The cell's image takes the skin template's sprite.
  static void CopySkinSprite(engine::Object& cell, const engine::Object& skin);
  void ApplyHighlightSkin(engine::Object& cell, const engine::Object& skin);
  void ApplyNormalSkin(engine::Object& cell, const engine::Object& skin);
  void Reset(int32_t row, int32_t col);
  void Reset(const std::vector<GridPos>& cells);
  void DrawLine(const std::vector<GridPos>& cells);
  void HideLines(int32_t index);
  void HideLines();
  // Un-selects every picked cell, hides the lines and shows the prompt again.
  void ClearSelection();
  // Shows the cells the state dropped as plain again, hides the lines and shows the prompt.
  void ShowPicksCleared(const std::vector<GridPos>& dropped);
  void ShowKeyCursor();
  // The drag's steps: a new word at the cell, and the pointer entering a cell while it is open.
  void StartWord(GridPos cell);
  void DragInto(GridPos cell);
  // Shows the try control exactly while letters are picked by tapping and a word is open, and
  // keeps the picked letters clear of it.
  void ShowTryControl();
  // The cell's object, or nullptr where no cell was built.
  engine::Object* CellObject(GridPos cell) const;
  bool OnBoard(int32_t row, int32_t col) const;

  // Answer check and completion.
  engine::Routine CompleteLevelAfter(float seconds);
  // Saves the solved level's progress and pay, once: the first call after the solve writes,
  // later ones do nothing.
  void SaveCompletion();
  engine::Routine ShowAdsAfter(float seconds);

  // Answer feedback.
  void ShowRight();
  void ShowWrong(const std::vector<GridPos>& cells);
  // Puts the cells of the feedback back to their plain look.
  void EndFeedback();
  engine::Routine ShakeStep(uint64_t run);
  engine::Routine EndWrongAfter(float seconds, uint64_t run);

  // Hints.
  std::vector<GridPos> UnhintedPathCells() const;
  // Marks as many answer cells of the new board as hints were bought for this level.
  void RestoreBoughtHints();
  engine::Routine RevealHintAfter(float seconds, GridPos cell);
  void ApplyHintSkin(engine::Object& cell, const engine::Object& skin);

  // Banner room.
  engine::Routine CheckBannerRoomAfter(float seconds);
  void ShowBannerIfFits();

  std::vector<engine::Handle<engine::LineRenderer>> lineRenderers;
  PuzzleState puzzle;
  // The cells' objects, [row][col]; empty until the board is built.
  std::vector<std::vector<engine::Handle<engine::Object>>> cellObjects;
  bool dragging = false;
  std::string promptText;
  std::string sourceWord;
  // What the two words mean, one line each, for the level-complete panel; empty when the meanings
  // file cannot give them (the fault is logged).
  std::vector<std::string> meaningLines;
  // The level whose meanings were still on their way when it started.
  struct AwaitedMeanings {
    int32_t type = 0;
    int32_t level = 0;
    std::string answer;
  };
  std::optional<AwaitedMeanings> meaningsAwaited;
  bool bannerFits = false;
  std::optional<DailyPlay> daily;
  double solvedAt = 0;  // the game clock at the right release
  int32_t typeShown = 0;
  // Solved, and the progress and pay not yet written.
  bool completionPending = false;
  // The completion saved was the type's last level.
  bool completedAll = false;
  Feedback feedback = Feedback::None;
  std::vector<GridPos> feedbackCells;
  // Grows with every new feedback, so the steps of an ended one find they are stale.
  uint64_t feedbackRun = 0;
  int64_t feedbackStartMicros = 0;
  engine::Color trailLineColor;
  GridPos keyCursorAt{2, 2};  // starts on the centre cell
  // Picking by tapping: the cell a press began on, while it is held, and whether the pointer has
  // since moved on into another cell (the press then plays as a drag).
  bool pickByTaps = false;  // the way of picking the board follows now
  std::optional<GridPos> tapPress;
  bool tapPressDragged = false;
  float slidingWidth = 0;  // the picked letters' width in the scene
  bool keyCursorShown = false;
};

}  // namespace game
