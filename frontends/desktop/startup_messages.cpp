/*
 * Builds the texts for a start that failed and shows them in a message box. The message functions
 * only put strings together and do not look at the disk: what was found there comes in as
 * arguments. ShowStartupMessage() takes any finished text, wraps it and blocks until the box is
 * closed.
 */
#include "frontends/desktop/startup_messages.h"

#include <SDL.h>

#include <cstdlib>

namespace desktop {

// The first case that matches wins, so the order matters: the store's reason is more exact than
// the two flags and is looked at first.
std::string SaveRefusedMessage(const std::string& path, const std::string& reason, bool fileExists,
                               bool fileWritable) {
  // Recognised by the wording of the reason, so this phrase and the next must stay in step with
  // the text the store gives; otherwise the flags below choose the message.
  if (reason.find("has this save open") != std::string::npos)
    return "Lexitrail is already running with this save:\n\n    " + path +
           "\n\nClose the other Lexitrail window (or lexitrail-cli), then start Lexitrail again.";
  if (reason.find("not a regular file") != std::string::npos)
    return "Where Lexitrail keeps its save there is something that is not a file:\n\n    " + path +
           "\n\nMove it away to start a new game, then start Lexitrail again.";
  if (!fileExists)
    return "Lexitrail cannot create its save file:\n\n    " + path +
           "\n\nThe folder it goes in cannot be written to. Check that you may write to that "
           "folder and that the disk is not full, then start Lexitrail again.";
  // Reached only when the file exists, so a missing file is not called read-only.
  if (!fileWritable)
    return "Lexitrail cannot write to its save file:\n\n    " + path +
           "\n\nThe file is read-only. Allow writing to it (or move it away to start a new game), "
           "then start Lexitrail again.";
  // The file is there and can be written, which leaves its contents as the cause.
  return "Lexitrail cannot read its saved progress. The save file\n\n    " + path +
         "\n\nis damaged, or is not a Lexitrail save. It has been left exactly as it was.\n\n"
         "To start a new game, move that file out of its folder (or rename it) and start "
         "Lexitrail again. To keep your progress, put a good copy of the file back in its place.";
}

std::string DataFolderMessage(const std::string& folder, const std::string& why) {
  return "Lexitrail cannot keep your progress in the folder\n\n    " + folder + "\n\n(" + why +
         "). Check that the folder exists and that you may write to it, or start Lexitrail with "
         "--data-dir and another folder.";
}

std::string MissingGameFilesMessage(const std::vector<std::string>& lookedIn) {
  std::string places;
  // Each place brings its own newline in front, so the list starts on a fresh line after "It
  // looked in:".
  for (const std::string& place : lookedIn) places += "\n    " + place;
  return "Lexitrail cannot find its game files (the assets and scenes folders). It looked in:\n" +
         places + "\n\nInstall Lexitrail again to put them back.";
}

std::string OtherStartupMessage(const std::string& reason) {
  return "Lexitrail could not start:\n\n" + reason;
}

namespace {

// Breaks long lines at spaces: some message boxes (X11's own) do not wrap.
std::string Wrapped(const std::string& text, size_t width) {
  // Copies word by word, with `column` counting the bytes on the current line. Newlines in the
  // text are kept and restart the count. A word longer than `width`, such as a long path, is not
  // cut but gets a line to itself.
  std::string out;
  size_t column = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\n') {
      out += '\n';
      column = 0;
      ++i;
      continue;
    }
    size_t end = text.find_first_of(" \n", i);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(i, end - i);
    // The 1 is the space before the word: at column 60 with width 64, a word of three bytes still
    // fits (64) and one of four (65) moves to the next line.
    if (column > 0 && column + 1 + word.size() > width) {
      out += '\n';
      column = 0;
    } else if (column > 0) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    // Steps over a space but stays on a newline, which the next round copies.
    i = end < text.size() && text[end] == ' ' ? end + 1 : end;
  }
  return out;
}

}  // namespace

void ShowStartupMessage(const std::string& message) {
  // A variable that is set but empty counts as not set, and the box is shown.
  if (const char* off = std::getenv("LEXITRAIL_NO_DIALOGS"); off != nullptr && off[0] != '\0')
    return;
  // Works before SDL is started and without a game window; fails quietly with no display.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Lexitrail cannot start",
                           Wrapped(message, 64).c_str(), nullptr);
}

}  // namespace desktop
