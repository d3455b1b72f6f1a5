// Starts a program under the X server in DISPLAY and measures it from outside, the same way for
// every program compared: the time from the fork to the first top-level window the server maps
// (MapNotify on the root window, seen with SubstructureNotify), its resident and proportional
// set sizes a few seconds after the start (/proc/PID/smaps_rollup), and the CPU it uses while
// left alone after that. Prints one JSON line; stops the program with SIGTERM at the end.
//
//   launch_probe [--settle S] [--idle S] [--timeout S] -- PROGRAM [ARGS...]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

double Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void SleepUntil(double t) {
  for (double left = t - Now(); left > 0; left = t - Now()) {
    timespec ts{static_cast<time_t>(left),
                static_cast<long>((left - static_cast<double>(static_cast<time_t>(left))) * 1e9)};
    nanosleep(&ts, nullptr);
  }
}

// Rss and Pss in kB from /proc/PID/smaps_rollup.
bool ReadMemory(pid_t pid, long* rss, long* pss) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string line;
  *rss = *pss = -1;
  while (std::getline(in, line)) {
    if (line.rfind("Rss:", 0) == 0) *rss = std::strtol(line.c_str() + 4, nullptr, 10);
    if (line.rfind("Pss:", 0) == 0) *pss = std::strtol(line.c_str() + 4, nullptr, 10);
  }
  return *rss >= 0 && *pss >= 0;
}

// User plus system CPU of the process (all its threads) in clock ticks.
std::optional<long long> ReadCpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');  // the command name may hold spaces
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long long utime = 0, stime = 0;
  // Fields after the name start at 3 (state); utime and stime are 14 and 15.
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::atoll(field.c_str());
    if (i == 15) stime = std::atoll(field.c_str());
  }
  return utime + stime;
}

// The _NET_WM_PID a window carries, or -1 when it carries none.
long WindowPid(Display* display, Window window) {
  const Atom atom = XInternAtom(display, "_NET_WM_PID", True);
  if (atom == None) return -1;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(display, window, atom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr && format == 32 && count == 1)
    pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
  if (data != nullptr) XFree(data);
  return pid;
}

int IgnoreXErrors(Display*, XErrorEvent*) {
  return 0;  // a window may be gone by the time its property is read
}

void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  const double deadline = Now() + 3;
  while (Now() < deadline) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

int Usage(const char* self) {
  std::fprintf(stderr, "usage: %s [--settle S] [--idle S] [--timeout S] -- PROGRAM [ARGS...]\n",
               self);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  double settle = 3, idle = 10, timeout = 20;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") break;
    if (i + 1 >= argc) return Usage(argv[0]);
    char* end = nullptr;
    const double value = std::strtod(argv[i + 1], &end);
    if (end == argv[i + 1] || *end != '\0' || value < 0) return Usage(argv[0]);
    if (arg == "--settle")
      settle = value;
    else if (arg == "--idle")
      idle = value;
    else if (arg == "--timeout")
      timeout = value;
    else
      return Usage(argv[0]);
    ++i;
  }
  if (i + 1 >= argc) return Usage(argv[0]);
  char** command = argv + i + 1;

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "launch_probe: cannot open the X display '%s'\n",
                 std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "");
    return 1;
  }
  XSetErrorHandler(IgnoreXErrors);
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, True);

  const double start = Now();
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("launch_probe: fork");
    return 1;
  }
  if (pid == 0) {
    execvp(command[0], command);
    std::fprintf(stderr, "launch_probe: cannot run %s: %s\n", command[0], std::strerror(errno));
    _exit(127);
  }

  double mapped = -1;
  while (mapped < 0) {
    const double left = start + timeout - Now();
    if (left <= 0) break;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      std::fprintf(stderr, "launch_probe: %s exited before it showed a window\n", command[0]);
      return 1;
    }
    if (XPending(display) == 0) {
      pollfd fd{ConnectionNumber(display), POLLIN, 0};
      poll(&fd, 1, static_cast<int>(std::min(left, 0.05) * 1000) + 1);
      if (XPending(display) == 0) continue;
    }
    XEvent e;
    XNextEvent(display, &e);
    if (e.type != MapNotify || e.xmap.event != root || e.xmap.override_redirect) continue;
    const double at = Now();
    const long owner = WindowPid(display, e.xmap.window);
    if (owner >= 0 && owner != pid) continue;  // someone else's window
    mapped = at - start;
  }
  if (mapped < 0) {
    std::fprintf(stderr, "launch_probe: %s showed no window within %.0f s\n", command[0], timeout);
    Stop(pid);
    return 1;
  }

  SleepUntil(start + settle);
  long rss = 0, pss = 0;
  const bool memory = ReadMemory(pid, &rss, &pss);
  const auto cpu_before = ReadCpuTicks(pid);
  const double idle_from = Now();
  SleepUntil(idle_from + idle);
  const auto cpu_after = ReadCpuTicks(pid);
  const double idle_for = Now() - idle_from;
  const bool alive = waitpid(pid, nullptr, WNOHANG) == 0;
  Stop(pid);
  XCloseDisplay(display);
  if (!memory || !cpu_before || !cpu_after || !alive) {
    std::fprintf(stderr, "launch_probe: %s ended before it was measured\n", command[0]);
    return 1;
  }
  const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
  const double startup_cpu_ms = static_cast<double>(*cpu_before) / ticks * 1000;
  const double idle_cpu =
      static_cast<double>(*cpu_after - *cpu_before) / ticks / std::max(idle_for, 1e-3) * 100;
  std::printf(
      "{\"window_ms\": %.2f, \"rss_kb\": %ld, \"pss_kb\": %ld, \"start_cpu_ms\": %.0f, "
      "\"idle_cpu_percent\": %.2f}\n",
      mapped * 1000, rss, pss, startup_cpu_ms, idle_cpu);
  return 0;
}
