// The puzzle controller's creation step and start sequence.
#include "game/puzzle/game_scene.h"

#include "engine/engine.h"
#include "game/camera_fit.h"
#include "game/common.h"
#include "game/instance.h"
#include "game/puzzle/answer_path.h"
#include "game/puzzle/board_builder.h"
#include "game/puzzle/meanings.h"
#include "game/puzzle/word_list.h"
#include "game/screens/game_face.h"

namespace game {

namespace {

constexpr int32_t kRows = 5;
constexpr int32_t kCols = 5;
constexpr size_t kMaxAnswerLength = 25;
constexpr float kLineEdgeShare = 0.16f;  // each side's edge, as a share of the line's width

}  // namespace

void GameScene::Bind(engine::FieldBinder& b) {
  b.Ref("btnSettings", btnSettings);
  b.Ref("txtGName", txtGName);
  b.Ref("txtSrc", txtSrc);
  b.Ref("btnHint", btnHint);
  b.Ref("txtSliding", txtSliding);
  b.Field("texAssets", texAssets);
  b.Ref("btnSkinHLPrefab", btnSkinHLPrefab);
  b.Ref("btnSkinNormalPrefab", btnSkinNormalPrefab);
  b.Ref("btnSkinHintPrefab", btnSkinHintPrefab);
  b.Ref("btnSkinSolvedPrefab", btnSkinSolvedPrefab);
  b.Ref("btnSkinWrongPrefab", btnSkinWrongPrefab);
  b.Ref("btnAsBoardChildPrefab", btnAsBoardChildPrefab);
  b.Ref("frFill", frFill);
  b.Ref("frPlayAsBoard", frPlayAsBoard);
  b.Ref("lineRens", lineRens);
  b.Field("solvedLineColor", solvedLineColor);
  b.Ref("keyCursor", keyCursor);
  b.Ref("btnTry", btnTry);
}

void GameScene::Awake() {
  engine().SetTargetFrameRate(60);
  FitCameraToScreen(engine());
  ClaimInstance(Inst, *this, Lifetime::Scene);
}

bool GameScene::LoadLevelLine(int32_t type, int32_t level, std::string& given,
                              std::string& answer) {
  auto& log = engine().log();
  const std::string where =
      "Level " + std::to_string(level) + " of game type " + std::to_string(type) + ": ";
  if (type < 0 || type > 2) {
    log.Error(where + "the stored game type is outside 0 to 2; no board is built");
    return false;
  }
  const std::string& resource =
      texAssets.size() > static_cast<size_t>(type) ? texAssets[static_cast<size_t>(type)] : "";
  const engine::Resources& resources = engine().resources();
  // Messages name the file itself, not the resource name it was found under.
  const std::string file = resources.PathOf(resource);
  auto text = resources.Text(resource, kMaxWordListBytes);
  if (!text) {
    log.Error(where + text.fault().Message() + "; no board is built");
    return false;
  }
  const std::vector<std::string> lines = ReadLevelLines(*text);
  if (level < 0 || static_cast<size_t>(level) >= lines.size()) {
    log.Error(where + "the level index is outside the " + std::to_string(lines.size()) +
              " lines of \"" + file + "\"; no board is built");
    return false;
  }
  const std::string& line = lines[static_cast<size_t>(level)];
  const std::vector<std::string> parts = SplitLevelLine(line);
  std::string fault;
  if (parts.size() < 2)
    fault = "has no \"-\"";
  else if (parts[1].empty())
    fault = "has an empty answer";
  else if (parts[1].size() > kMaxAnswerLength)
    fault = "has an answer longer than 25 letters";
  if (!fault.empty()) {
    log.Error(where + "the line \"" + line + "\" of \"" + file + "\" " + fault +
              "; no board is built");
    return false;
  }
  given = parts[0];
  answer = parts[1];
  return true;
}

void GameScene::LoadMeanings(int32_t type, int32_t level, const std::string& answer) {
  meaningLines.clear();
  meaningsAwaited.reset();
  const std::string path = MeaningsPathOf(texAssets[static_cast<size_t>(type)]);
  if (engine().resources().Awaited(path)) {
    meaningsAwaited = AwaitedMeanings{type, level, answer};
    return;
  }
  auto text = engine().resources().Text(path);
  std::string error;
  if (!text) {
    error = path + ": the meanings file cannot be read";
  } else if (auto meanings = MeaningsOfLevel(*text, path, static_cast<size_t>(level), sourceWord,
                                             answer, error)) {
    meaningLines = MeaningLines(*meanings);
    return;
  }
  // The level still plays; only its panel goes without the meanings.
  engine().log().Error(error + "; the level-complete panel shows no meanings");
}

const std::vector<std::string>& GameScene::MeaningsForPanel() {
  if (meaningsAwaited) {
    const AwaitedMeanings awaited = *meaningsAwaited;
    const std::string path = MeaningsPathOf(texAssets[static_cast<size_t>(awaited.type)]);
    if (engine().resources().Awaited(path))
      engine().log().Warning(path +
                             ": still on its way; the level-complete panel shows no meanings");
    else
      LoadMeanings(awaited.type, awaited.level, awaited.answer);
  }
  return meaningLines;
}

void GameScene::Start() {
  engine::Engine& engine = this->engine();
  int32_t type = Common::GetInt(Common::KEY_G_TYPE);
  int32_t level = Common::GetCurrLevel();
  std::string caption;
  if (BeginDaily()) {
    type = daily->pick().type;
    level = daily->pick().level;
    caption = "DAILY #" + std::to_string(daily->pick().day);
  } else if (type >= 0 && type <= 2) {
    caption = Common::gTypeNames[static_cast<size_t>(type)] + "-LEVEL " +
              std::to_string(static_cast<int64_t>(level) + 1) + "/" +
              std::to_string(Common::maxLevels[static_cast<size_t>(type)]);
  }
  typeShown = type;
  if (!caption.empty() && GameFace::Inst && GameFace::Inst->txtGType)
    GameFace::Inst->txtGType->SetText(caption);

  std::string given, answer;
  if (!LoadLevelLine(type, level, given, answer)) return;

  txtSrc->SetText(Upper(given));
  promptText = "Find the " + Common::gTypeNames_Short[static_cast<size_t>(type)] + " of '" +
               Upper(given) + "'";
  txtSliding->SetText(promptText);
  slidingWidth = txtSliding->object().layout.size.x;
  // The try control is the release of a word picked by taps: no click of its own, the verdict's
  // sound follows.
  btnTry->AddListener([this] { TryWord(); });
  btnTry->object().SetActive(false);
  pickByTaps = Common::TapToPick();
  sourceWord = given;
  engine.log().Info(given + " - " + answer);
  LoadMeanings(type, level, answer);

  if (!MakeBoard(answer, level == 0 && !daily)) {
    if (daily) {
      // Its seed would draw the same again; the fault is the word's, not the player's.
      engine.log().Error(caption + ": no path for \"" + answer + "\" fits the board");
      return;
    }
    // Start the level afresh; a board from a short path would be thrown away anyway.
    engine.LoadScene("GameScene");
    return;
  }

  lineRenderers.clear();
  const float w = static_cast<float>(engine.screen().width);
  const float h = static_cast<float>(engine.screen().height);
  const float width = ((w / 750.0f + h / 1334.0f) * 84.0f * 0.5f / 3.0f) / 100.0f;
  for (int i = 0; i < lineRens->ChildCount(); ++i) {
    auto* line = lineRens->Child(i)->GetComponent<engine::LineRenderer>();
    if (line == nullptr) continue;
    line->startWidth = width;
    line->endWidth = width;
    // The dark edge keeps the line clear of the light cells it crosses.
    line->outlineWidth = width * kLineEdgeShare;
    trailLineColor = line->color;
    lineRenderers.push_back(line->Self<engine::LineRenderer>());
  }

  Common::CreateAds();
  Common::CheckRewards();
  StartRoutine(CheckBannerRoomAfter(4.0f));
  if (daily && daily->solvedBefore()) ShowDailySolvedBefore();
}

bool GameScene::MakeBoard(const std::string& answer, bool showDefinition) {
  engine::Engine& engine = this->engine();
  // A daily's board comes from its own seed, so every player of the date gets the same one; the
  // game's own random source goes on afterwards as if the board had not been drawn.
  std::optional<engine::Random> saved;
  if (daily) {
    saved = engine.random();
    engine.random().Seed(daily->pick().seed);
  }
  std::vector<GridPos> path;
  bool made = MakeAcceptedAnswerPath(static_cast<int32_t>(answer.size()), kRows, kCols,
                                     kAnswerPathRetries, path);
  // Reloading would draw the daily's same numbers again: its draws go on instead.
  for (int tries = 1; !made && daily && tries < 8; ++tries)
    made = MakeAcceptedAnswerPath(static_cast<int32_t>(answer.size()), kRows, kCols,
                                  kAnswerPathRetries, path);
  if (made) {
    puzzle = PuzzleState(answer, path);
    // A type's first level explains the type before its board appears.
    if (showDefinition) {
      touchAllowed = false;
      ShowDef();
    }
    std::vector<std::string> fillers = FillerLetters(answer);
    const Board built =
        BuildBoard(*frPlayAsBoard, *btnAsBoardChildPrefab, kRows, kCols, path, answer, fillers);
    puzzle.SetLetters(LettersOf(built));
    cellObjects.clear();
    for (const auto& row : built) {
      auto& objects = cellObjects.emplace_back();
      for (const BoardCell& cell : row) objects.push_back(cell.button);
    }
    RestoreBoughtHints();
  }
  if (saved) engine.random() = *saved;
  return made;
}

}  // namespace game
