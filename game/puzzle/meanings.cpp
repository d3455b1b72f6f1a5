/*
 * Reads what a level's two words mean and words it for display. MeaningsOfLevel cuts the text into
 * lines, hands the level's line to ParseMeaningsLine and accepts the result only when its words
 * are the level's own; MeaningLines then builds the entries. A parse fault comes back as bare
 * text, and MeaningsOfLevel puts the path and line number in front. Nothing is kept between calls.
 */
#include "game/puzzle/meanings.h"

#include "game/puzzle/word_list.h"

namespace game {

namespace {

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

// A name without the ending is kept whole: "words/a" gives "words/a.meanings.txt".
std::string MeaningsPathOf(const std::string& listResource) {
  const std::string suffix = ".txt";
  if (listResource.size() >= suffix.size() &&
      listResource.compare(listResource.size() - suffix.size(), suffix.size(), suffix) == 0)
    return listResource.substr(0, listResource.size() - suffix.size()) + ".meanings.txt";
  return listResource + ".meanings.txt";
}

std::optional<LevelMeanings> ParseMeaningsLine(std::string_view line, std::string& fault) {
  std::vector<std::string_view> parts;
  size_t begin = 0;
  while (true) {
    const size_t tab = line.find('\t', begin);
    // After the last tab the length is npos, so substr runs to the end of the line. Two tabs in a
    // row give an empty field, refused further down.
    parts.push_back(line.substr(begin, tab == std::string_view::npos ? tab : tab - begin));
    if (tab == std::string_view::npos) break;
    begin = tab + 1;
  }
  // The field count alone picks the layout: three for a meaning each, four for a shared meaning
  // with two examples.
  if (parts.size() != 3 && parts.size() != 4) {
    fault =
        "not of the form given-answer<TAB>meaning<TAB>meaning or "
        "given-answer<TAB>meaning<TAB>example<TAB>example";
    return std::nullopt;
  }
  const std::vector<std::string> words = SplitLevelLine(parts[0]);
  if (words.size() != 2 || words[0].empty() || words[1].empty()) {
    fault = "\"" + std::string(parts[0]) + "\" is not of the form given-answer";
    return std::nullopt;
  }
  LevelMeanings m;
  m.given = words[0];
  m.answer = words[1];
  m.shared = parts.size() == 4;
  // What each field holds, for the faults, and its longest length.
  struct Field {
    std::string what;
    size_t max;
    // Points into m, so m has to stay in place until the loop below has filled it.
    std::string* into;
  };
  std::vector<Field> fields;
  if (m.shared) {
    fields = {{"the meaning of \"" + m.given + "-" + m.answer + "\"", kMaxMeaningLength,
               &m.givenMeaning},
              {"the example of \"" + m.given + "\"", kMaxExampleLength, &m.givenExample},
              {"the example of \"" + m.answer + "\"", kMaxExampleLength, &m.answerExample}};
  } else {
    fields = {{"the meaning of \"" + m.given + "\"", kMaxMeaningLength, &m.givenMeaning},
              {"the meaning of \"" + m.answer + "\"", kMaxMeaningLength, &m.answerMeaning}};
  }
  for (size_t i = 0; i < fields.size(); ++i) {
    // The words took parts[0], so field i reads parts[i + 1].
    const std::string_view text = parts[i + 1];
    if (text.empty()) {
      fault = "no text for " + fields[i].what;
      return std::nullopt;
    }
    // The size is in bytes: a meaning of exactly 100 passes, and a two-byte UTF-8 letter uses two
    // of them.
    if (text.size() > fields[i].max) {
      fault = fields[i].what + " is longer than " + std::to_string(fields[i].max) + " characters";
      return std::nullopt;
    }
    *fields[i].into = std::string(text);
  }
  return m;
}

std::optional<LevelMeanings> MeaningsOfLevel(std::string_view text, const std::string& path,
                                             size_t level, const std::string& given,
                                             const std::string& answer, std::string& error) {
  const std::vector<std::string> lines = ReadLevelLines(text);
  const std::string where = path + ":" + std::to_string(level + 1) + ": ";
  // A final line feed leaves one empty entry after the last line.
  const size_t count = !lines.empty() && lines.back().empty() ? lines.size() - 1 : lines.size();
  if (level >= count) {
    error = where + "the file has only " + std::to_string(count) + " lines";
    return std::nullopt;
  }
  std::string fault;
  std::optional<LevelMeanings> meanings = ParseMeaningsLine(lines[level], fault);
  if (!meanings) {
    error = where + fault;
    return std::nullopt;
  }
  // A line added or lost in one of the two files would shift every later level; this exact,
  // case-sensitive match catches it.
  if (meanings->given != given || meanings->answer != answer) {
    error = where + "the line is for \"" + meanings->given + "-" + meanings->answer +
            "\", the level is \"" + given + "-" + answer + "\"";
    return std::nullopt;
  }
  return meanings;
}

std::vector<std::string> MeaningLines(const LevelMeanings& meanings) {
  if (meanings.shared) {
    return {"BOTH MEAN: " + meanings.givenMeaning,
            Upper(meanings.given) + ": \"" + meanings.givenExample + "\"",
            Upper(meanings.answer) + ": \"" + meanings.answerExample + "\""};
  }
  return {Upper(meanings.given) + ": " + meanings.givenMeaning,
          Upper(meanings.answer) + ": " + meanings.answerMeaning};
}

}  // namespace game
