// Kills lexitrail-cli with SIGKILL at random moments while it solves level after level on a
// durable store, and checks the store after every kill: it opens (the killed process's lock is
// gone), no progress value went backwards, and the coins are 5 for every level solved (no hints
// or videos are played). Prints what it did; exit code 0 when every check held.
//
//   lexitrail_kill_soak --cli PATH --kills N [--work DIR] [--seed S]
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/store_sqlite/sqlite_prefs.h"
#include "game/progress/progress.h"

namespace {

namespace fs = std::filesystem;

constexpr const auto& kLevels = game::Progress::maxLevels;
constexpr std::array<const char*, 3> kTypeButtons = {"btnAnto", "btnHomo", "btnSyno"};
constexpr int kLevelsPerRun = 8;

struct Options {
  std::string cli;
  int kills = 20;
  fs::path work;
  uint64_t seed = 1;
};

using Values = std::map<std::string, int32_t>;

int32_t ValueOf(const Values& values, const std::string& key) {
  auto it = values.find(key);
  return it == values.end() ? 0 : it->second;
}

// A run of the driver: the game type, the definition dialog of a type's first level, then
// level after level; neither network fills, so no ad comes between the levels.
std::string Script(int type, int32_t level) {
  std::string script = "ad fill first off\nad fill second off\ntap btnPlay\ntap ";
  script += kTypeButtons[static_cast<size_t>(type)];
  script += "\n";
  if (level == 0) script += "tap canvasRequests/panel/btnOK\n";
  for (int i = 0; i < kLevelsPerRun; ++i) script += "solve\nwait 2.6\ntap btnNext\n";
  return script;
}

// Starts the driver; its output goes nowhere, only the store matters.
pid_t Start(const Options& o, const fs::path& store, const fs::path& script, uint64_t seed) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    const std::string seed_text = std::to_string(seed);
    execl(o.cli.c_str(), o.cli.c_str(), "--seed", seed_text.c_str(), "--store", store.c_str(),
          script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

bool ParseArgs(int argc, char** argv, Options* o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const std::string value = argv[i + 1];
    if (name == "--cli")
      o->cli = value;
    else if (name == "--kills")
      o->kills = std::atoi(value.c_str());
    else if (name == "--work")
      o->work = value;
    else if (name == "--seed")
      o->seed = std::strtoull(value.c_str(), nullptr, 10);
    else
      return false;
  }
  return argc % 2 == 1 && !o->cli.empty() && o->kills > 0;
}

// Checks the store after a run against the one before it; prints each fault and counts it.
int CheckStore(const Values& before, const Values& now, int run) {
  int faults = 0;
  int64_t levels = 0;
  for (int t = 0; t < 3; ++t) {
    const std::string t_text = std::to_string(t);
    for (const std::string& key : {"CURRENT_LEVEL_" + t_text, "DONE_ALL_" + t_text})
      if (ValueOf(now, key) < ValueOf(before, key)) {
        std::cerr << "run " << run << ": " << key << " went back from " << ValueOf(before, key)
                  << " to " << ValueOf(now, key) << '\n';
        ++faults;
      }
    levels += ValueOf(now, "CURRENT_LEVEL_" + t_text);
  }
  if (ValueOf(now, "TOTAL_COIN") < ValueOf(before, "TOTAL_COIN")) {
    std::cerr << "run " << run << ": TOTAL_COIN went back\n";
    ++faults;
  }
  if (ValueOf(now, "TOTAL_COIN") != 5 * levels) {
    std::cerr << "run " << run << ": " << ValueOf(now, "TOTAL_COIN") << " coins after " << levels
              << " solved levels (expected " << 5 * levels << ")\n";
    ++faults;
  }
  return faults;
}

int64_t SolvedLevels(const Values& values) {
  int64_t levels = 0;
  for (int t = 0; t < 3; ++t) levels += ValueOf(values, "CURRENT_LEVEL_" + std::to_string(t));
  return levels;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, &o)) {
    std::cerr << "usage: lexitrail_kill_soak --cli PATH --kills N [--work DIR] [--seed S]\n";
    return 2;
  }
  if (o.work.empty())
    o.work = fs::temp_directory_path() / ("lexitrail_kill_soak_" + std::to_string(getpid()));
  fs::remove_all(o.work);
  fs::create_directories(o.work);
  const fs::path store = o.work / "progress.db";
  const fs::path script = o.work / "levels.txt";
  std::mt19937_64 random(o.seed);
  const auto started = std::chrono::steady_clock::now();

  Values last;
  int64_t solved = 0;  // over every store, fresh ones included
  int kills = 0, finished = 0, runs = 0, faults = 0;
  // How long a run takes when nothing stops it; the first run measures it, and each later one
  // is killed at a random moment within it, from the driver's start to its last saves.
  double run_seconds = -1;
  while (kills < o.kills && runs < o.kills * 4) {
    ++runs;
    // Each run plays the type with the most levels left; a store whose types all near their
    // end is set aside for a fresh one.
    auto left = [&](int t) {
      return kLevels[static_cast<size_t>(t)] - ValueOf(last, "CURRENT_LEVEL_" + std::to_string(t));
    };
    int type = 0;
    for (int t = 1; t < 3; ++t)
      if (left(t) > left(type)) type = t;
    if (left(type) <= kLevelsPerRun + 1) {
      solved += SolvedLevels(last);
      last.clear();
      for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(store.string() + suffix);
      type = 0;
    }
    std::ofstream(script) << Script(type, ValueOf(last, "CURRENT_LEVEL_" + std::to_string(type)));

    const auto run_start = std::chrono::steady_clock::now();
    const pid_t pid = Start(o, store, script, random());
    if (pid < 0) {
      std::cerr << "lexitrail_kill_soak: cannot start " << o.cli << '\n';
      return 2;
    }
    if (run_seconds > 0) {
      const double at = std::uniform_real_distribution<double>(0, run_seconds)(random);
      const auto whole = static_cast<time_t>(at);
      const timespec pause = {whole, static_cast<long>((at - static_cast<double>(whole)) * 1e9)};
      nanosleep(&pause, nullptr);
      kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    // The shortest whole run so far, so that most kills land before the driver is done.
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - run_start).count();
    if (!killed && (run_seconds <= 0 || took < run_seconds)) run_seconds = took;
    if (killed) {
      ++kills;
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      ++finished;
    } else {
      std::cerr << "run " << runs << ": the driver ended with status " << status << '\n';
      ++faults;
    }

    // The store must open at once: the killed driver's lock went with it.
    std::string error;
    auto prefs = engine::SqlitePrefs::Open(store.string(), &error);
    if (!prefs) {
      std::cerr << "run " << runs << ": the store does not open: " << error << '\n';
      return 1;
    }
    // A kill never damages the write-ahead log: opening after one has nothing to say.
    for (const std::string& warning : prefs->warnings()) {
      std::cerr << "run " << runs << ": " << warning << '\n';
      ++faults;
    }
    const Values now = prefs->All();
    prefs.reset();
    faults += CheckStore(last, now, runs);
    last = now;
  }

  solved += SolvedLevels(last);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("%d kills, %d runs ended by themselves, %lld levels solved, %d faults, %.1f s\n",
              kills, finished, static_cast<long long>(solved), faults, seconds);
  if (kills < o.kills) {
    std::fprintf(stderr, "lexitrail_kill_soak: only %d of %d kills landed\n", kills, o.kills);
    return 1;
  }
  if (faults == 0) fs::remove_all(o.work);
  return faults == 0 ? 0 : 1;
}
