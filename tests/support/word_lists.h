// Word lists for tests. The game refuses a list that does not hold exactly its type's levels, so
// a test's lists start with the lines the test is about and go on with the game's own levels.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/common.h"
#include "game/puzzle/word_list.h"

namespace testing_support {

// The type's list: `head` first, then the shipped list's lines from there on, `maxLevels` in all.
inline std::vector<std::string> FullList(int type, const std::vector<std::string>& head) {
  std::ifstream in(std::string(LEXITRAIL_SOURCE_DIR) + "/assets/" +
                   game::kWordListResources[static_cast<size_t>(type)]);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> lines = game::ReadLevelLines(text.str());
  const auto levels = static_cast<size_t>(game::Common::maxLevels[static_cast<size_t>(type)]);
  lines.resize(levels);
  for (size_t i = 0; i < head.size() && i < levels; ++i) lines[i] = head[i];
  return lines;
}

// The lines joined into a list's text, each ending in a line feed.
inline std::string ListText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// "w" and the number in letters (0 "wa", 1 "wb", 26 "wba"): a word of a to z for every index.
inline std::string NumberWord(int n) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('a' + n % 26));
    n /= 26;
  } while (n > 0);
  return "w" + digits;
}

// `count` lines "w<letters>-<answer>", so that any level index below count exists.
inline std::vector<std::string> LongList(int count, const std::string& answer) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back(NumberWord(i) + "-" + answer);
  return lines;
}

// A folder with the three lists, removed with the object. Each list starts with the given lines
// and is filled up to its type's level count (FullList).
class WordLists {
 public:
  explicit WordLists(const std::vector<std::string>& antonyms,
                     const std::vector<std::string>& homophones = {"two-too"},
                     const std::vector<std::string>& synonyms = {"last-final"}) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("lexitrail_") + info->test_suite_name() + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    const std::vector<std::string>* heads[] = {&antonyms, &homophones, &synonyms};
    for (int type = 0; type < 3; ++type)
      Write(type, ListText(FullList(type, *heads[type])));
  }
  ~WordLists() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  WordLists(const WordLists&) = delete;
  WordLists& operator=(const WordLists&) = delete;
  std::string dir() const { return dir_.string(); }
  // The file of a type's list.
  std::string File(int type) const {
    return (dir_ / FileName(type)).string();
  }
  // Replaces a type's list with exactly this text (for tests of the start check).
  void Write(int type, const std::string& text) const {
    std::ofstream(dir_ / FileName(type), std::ios::binary | std::ios::trunc) << text;
  }

 private:
  static std::string FileName(int type) {
    const std::string& resource = game::kWordListResources[static_cast<size_t>(type)];
    return resource.substr(resource.find('/') + 1);
  }
  std::filesystem::path dir_;
};

// Puts a list's text in place after the game has checked the lists at start, for tests of how
// the puzzle treats a line that the check refuses (capitals, extra hyphens).
inline void ReplaceListTextAfterStart(engine::Engine& engine, int type, const std::string& text) {
  engine.resources().SetText(game::kWordListResources[static_cast<size_t>(type)], text);
}
// The same with the type's full list starting with `lines`.
inline void ReplaceListAfterStart(engine::Engine& engine, int type,
                                  const std::vector<std::string>& lines) {
  ReplaceListTextAfterStart(engine, type, ListText(FullList(type, lines)));
}

}  // namespace testing_support
