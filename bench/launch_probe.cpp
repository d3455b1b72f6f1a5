// Starts a program and measures it from outside, the same way for every program compared.
//
//   launch_probe [--settle S] [--idle S] [--quiet S] [--timeout S] -- PROGRAM [ARGS...]
//
// Under the X server in DISPLAY it times, from the fork:
//   window  the first top-level window of the program the server maps (MapNotify on the root
//           window, seen with SubstructureNotify);
//   frame   the last change to that window's pixels (after its first) before they stay the
//           same for --quiet seconds: the first frame with the program's content drawn. Every
//           top-level window gets an X Damage object as soon as it is created, so no drawing is
//           missed; after each damage report the window's pixels are read back and compared with
//           the last ones, so a repaint that changes nothing does not count;
// then reads its resident and proportional set sizes --settle seconds after the start
// (/proc/PID/smaps_rollup) and the CPU it uses while left alone for --idle seconds after that.
// Prints one JSON line; stops the program with SIGTERM at the end.
//
//   launch_probe --exit [--report FILE] -- PROGRAM [ARGS...]
//
// Runs a program to its end (no X server needed) and prints its wall time, exit status and
// peak resident set size (in FILE when given: the program's own output stays apart). The peak is
// read from /proc/PID/status (VmHWM) while the program is held at its exit under ptrace: it is the
// program's own, after exec. (What wait4 reports is the larger of that and the peak of the process
// that forked it before the exec.)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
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

// The number after `field` in a /proc file of "Name:   value kB" lines, or -1.
long ProcField(const std::string& path, const std::string& field) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::strtol(line.c_str() + field.size(), nullptr, 10);
  return -1;
}

// Rss and Pss in kB from /proc/PID/smaps_rollup.
bool ReadMemory(pid_t pid, long* rss, long* pss) {
  const std::string path = "/proc/" + std::to_string(pid) + "/smaps_rollup";
  *rss = ProcField(path, "Rss:");
  *pss = ProcField(path, "Pss:");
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
  return 0;  // a window may be gone by the time it is read
}

// The window's pixels as they are now (empty when it cannot be read).
std::string Pixels(Display* display, Window window) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable)
    return {};
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  std::string pixels(
      image->data, static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(image->height));
  XDestroyImage(image);
  return pixels;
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
  std::fprintf(stderr,
               "usage: %s [--settle S] [--idle S] [--quiet S] [--timeout S] -- PROGRAM [ARGS...]\n"
               "       %s --exit [--report FILE] -- PROGRAM [ARGS...]\n",
               self, self);
  return 2;
}

[[noreturn]] void Exec(char** command) {
  execvp(command[0], command);
  std::fprintf(stderr, "launch_probe: cannot run %s: %s\n", command[0], std::strerror(errno));
  _exit(127);
}

// --exit: runs the program to its end under ptrace, held once at its exit to read its peak.
int RunToExit(char** command, const char* report) {
  const double start = Now();
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("launch_probe: fork");
    return 1;
  }
  if (pid == 0) {
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    Exec(command);  // stops with SIGTRAP once the new program is loaded
  }
  long peak = -1;
  int status = 0;
  bool options_set = false;
  for (;;) {
    if (waitpid(pid, &status, 0) < 0) {
      if (errno == EINTR) continue;
      std::perror("launch_probe: waitpid");
      return 1;
    }
    if (WIFEXITED(status) || WIFSIGNALED(status)) break;
    if (!WIFSTOPPED(status)) continue;
    int deliver = 0;
    if (!options_set && WSTOPSIG(status) == SIGTRAP) {
      ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT));
      options_set = true;
    } else if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      peak = ProcField("/proc/" + std::to_string(pid) + "/status", "VmHWM:");
    } else {
      deliver = WSTOPSIG(status);  // the program's own signals go through
    }
    ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(deliver)));
  }
  const double elapsed = Now() - start;
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  FILE* out = report != nullptr ? std::fopen(report, "w") : stdout;
  if (out == nullptr) {
    std::fprintf(stderr, "launch_probe: cannot write %s: %s\n", report, std::strerror(errno));
    return 1;
  }
  std::fprintf(out, "{\"elapsed_ms\": %.2f, \"exit_code\": %d, \"peak_rss_kb\": %ld}\n",
               elapsed * 1000, code, peak);
  if (out != stdout) std::fclose(out);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  double settle = 3, idle = 10, quiet = 0.5, timeout = 20;
  bool to_exit = false;
  const char* report = nullptr;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") break;
    if (arg == "--exit") {
      to_exit = true;
      continue;
    }
    if (i + 1 >= argc) return Usage(argv[0]);
    if (arg == "--report") {
      report = argv[++i];
      continue;
    }
    char* end = nullptr;
    const double value = std::strtod(argv[i + 1], &end);
    if (end == argv[i + 1] || *end != '\0' || value < 0) return Usage(argv[0]);
    if (arg == "--settle")
      settle = value;
    else if (arg == "--idle")
      idle = value;
    else if (arg == "--quiet")
      quiet = value;
    else if (arg == "--timeout")
      timeout = value;
    else
      return Usage(argv[0]);
    ++i;
  }
  if (i + 1 >= argc) return Usage(argv[0]);
  char** command = argv + i + 1;
  if (to_exit) return RunToExit(command, report);
  if (report != nullptr) return Usage(argv[0]);

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "launch_probe: cannot open the X display '%s'\n",
                 std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "");
    return 1;
  }
  int damage_event = 0, damage_error = 0;
  if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
    std::fprintf(stderr, "launch_probe: the X server has no Damage extension\n");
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
  if (pid == 0) Exec(command);

  std::map<Window, Damage> damages;  // every top-level window created since the fork
  Window shown = None;
  double mapped = -1, changed = -1, last_damage = -1;
  int changes = 0;
  std::string pixels;
  for (;;) {
    const double now = Now();
    if (now > start + timeout) break;
    // Still only once something was drawn: a window mapped long before its first frame is not
    // taken for one that shows nothing new.
    if (changed >= 0 && now - std::max(changed, last_damage) >= quiet) break;
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      std::fprintf(stderr, "launch_probe: %s exited before it %s\n", command[0],
                   mapped < 0 ? "showed a window" : "was measured");
      return 1;
    }
    if (XPending(display) == 0) {
      pollfd fd{ConnectionNumber(display), POLLIN, 0};
      poll(&fd, 1, 5);
      continue;
    }
    XEvent e;
    XNextEvent(display, &e);
    const double at = Now();
    if (e.type == CreateNotify && e.xcreatewindow.parent == root &&
        !e.xcreatewindow.override_redirect) {
      damages[e.xcreatewindow.window] =
          XDamageCreate(display, e.xcreatewindow.window, XDamageReportNonEmpty);
    } else if (e.type == MapNotify && mapped < 0 && e.xmap.event == root &&
               !e.xmap.override_redirect) {
      const long owner = WindowPid(display, e.xmap.window);
      if (owner >= 0 && owner != pid) continue;  // someone else's window
      shown = e.xmap.window;
      mapped = at;
      pixels = Pixels(display, shown);
    } else if (e.type == damage_event + XDamageNotify) {
      const auto* d = reinterpret_cast<const XDamageNotifyEvent*>(&e);
      XDamageSubtract(display, d->damage, None, None);
      if (shown == None || d->drawable != shown) continue;
      last_damage = at;
      // Whatever else came in is drawn by the time the pixels are read.
      XSync(display, False);
      std::string now_pixels = Pixels(display, shown);
      if (now_pixels != pixels) {
        changed = at;
        ++changes;
        pixels.swap(now_pixels);
      }
    }
  }
  if (mapped < 0) {
    std::fprintf(stderr, "launch_probe: %s showed no window within %.0f s\n", command[0], timeout);
    Stop(pid);
    return 1;
  }
  for (const auto& [window, damage] : damages) XDamageDestroy(display, damage);
  XFlush(display);
  const double frame = std::max(mapped, changed);
  const bool settled = changed >= 0 && Now() - std::max(changed, last_damage) >= quiet;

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
      "{\"window_ms\": %.2f, \"frame_ms\": %.2f, \"frame_changes\": %d, \"settled\": %s, "
      "\"rss_kb\": %ld, \"pss_kb\": %ld, \"start_cpu_ms\": %.0f, \"idle_cpu_percent\": %.2f}\n",
      (mapped - start) * 1000, (frame - start) * 1000, changes, settled ? "true" : "false", rss,
      pss, startup_cpu_ms, idle_cpu);
  return 0;
}
