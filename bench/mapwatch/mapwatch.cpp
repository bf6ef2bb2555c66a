// SPDX-License-Identifier: MIT
// mapwatch: starts a program on the X display named by DISPLAY and reports,
// as one JSON line on stdout, how long it took from exec to the mapping of
// its first top-level window, the CPU time it had used by then, and its RSS
// and PSS a settling time later. The program is then terminated.
//
//   mapwatch [--settle SECONDS] [--timeout SECONDS] -- PROGRAM [ARGS...]
//
// The root window's SubstructureNotify events are selected before the fork,
// so the MapNotify (or, under a window manager, the ReparentNotify) arrives
// as soon as the server has processed the map request; the wait sleeps in
// poll() on the connection and wakes on the event itself.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace {

using Nanoseconds = std::int64_t;

Nanoseconds Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return Nanoseconds{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

double Ms(Nanoseconds ns) { return static_cast<double>(ns) / 1e6; }

// CPU time of every thread of the process, in nanoseconds, from the
// scheduler's own accounting (schedstat), which is exact where the tick
// counts in /proc/<pid>/stat are 10 ms coarse.
std::optional<Nanoseconds> CpuTime(pid_t pid) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path tasks = fs::path("/proc") / std::to_string(pid) / "task";
  Nanoseconds total = 0;
  bool any = false;
  for (const auto& task : fs::directory_iterator(tasks, ec)) {
    std::ifstream in(task.path() / "schedstat");
    long long onCpu = 0;
    if (in >> onCpu) {
      total += onCpu;
      any = true;
    }
  }
  if (!any) return std::nullopt;
  return total;
}

struct Memory {
  long long rssKiB = -1;
  long long pssKiB = -1;
  long long privateKiB = 0;
};

Memory ReadMemory(pid_t pid) {
  Memory memory;
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string key;
    long long kib = 0;
    if (!(fields >> key >> kib)) continue;
    if (key == "Rss:") memory.rssKiB = kib;
    if (key == "Pss:") memory.pssKiB = kib;
    if (key == "Private_Clean:" || key == "Private_Dirty:") memory.privateKiB += kib;
  }
  return memory;
}

// The _NET_WM_PID of a window, when its owner set one.
std::optional<pid_t> WindowPid(xcb_connection_t* connection, xcb_window_t window) {
  static constexpr std::string_view kName = "_NET_WM_PID";
  const xcb_intern_atom_cookie_t atomCookie =
      xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(kName.size()), kName.data());
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(connection, atomCookie, nullptr), &std::free);
  if (!atom || atom->atom == XCB_ATOM_NONE) return std::nullopt;
  const xcb_get_property_cookie_t cookie =
      xcb_get_property(connection, 0, window, atom->atom, XCB_ATOM_CARDINAL, 0, 1);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(connection, cookie, nullptr), &std::free);
  if (!reply || xcb_get_property_value_length(reply.get()) != 4) return std::nullopt;
  std::uint32_t value = 0;
  std::memcpy(&value, xcb_get_property_value(reply.get()), sizeof value);
  return static_cast<pid_t>(value);
}

void Terminate(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    usleep(10'000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// A number of seconds: the whole argument a finite decimal number, not negative.
std::optional<double> ParseSeconds(std::string_view text) {
  double seconds = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, seconds);
  if (text.empty() || error != std::errc() || stop != end || !std::isfinite(seconds) || seconds < 0) {
    return std::nullopt;
  }
  return seconds;
}

int Usage() {
  std::fputs("usage: mapwatch [--settle SECONDS] [--timeout SECONDS] -- PROGRAM [ARGS...]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  double settleSeconds = 1.0;
  double timeoutSeconds = 30.0;
  int first = 1;
  for (; first < argc; ++first) {
    const std::string_view arg = argv[first];
    if (arg == "--") {
      ++first;
      break;
    }
    if ((arg == "--settle" || arg == "--timeout") && first + 1 < argc) {
      const std::string_view value = argv[++first];
      const std::optional<double> seconds = ParseSeconds(value);
      if (!seconds) {
        std::fprintf(stderr, "mapwatch: %.*s takes a number of seconds, not '%.*s'\n",
                     static_cast<int>(arg.size()), arg.data(), static_cast<int>(value.size()), value.data());
        return 2;
      }
      (arg == "--settle" ? settleSeconds : timeoutSeconds) = *seconds;
      continue;
    }
    return Usage();
  }
  if (first >= argc) return Usage();

  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(connection)) {
    std::fputs("mapwatch: cannot open the display\n", stderr);
    return 1;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
  const xcb_window_t root = screens.data->root;
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  if (std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
          xcb_request_check(connection,
                            xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask)),
          &std::free);
      error) {
    std::fputs("mapwatch: cannot watch the root window\n", stderr);
    return 1;
  }

  // A close-on-exec pipe tells the parent whether exec failed.
  int execPipe[2];
  if (pipe2(execPipe, O_CLOEXEC) != 0) return 1;
  const Nanoseconds start = Now();
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    close(execPipe[0]);
    execvp(argv[first], argv + first);
    const int error = errno;
    [[maybe_unused]] const auto written = write(execPipe[1], &error, sizeof error);
    _exit(127);
  }
  close(execPipe[1]);
  int execError = 0;
  if (read(execPipe[0], &execError, sizeof execError) == static_cast<ssize_t>(sizeof execError)) {
    std::fprintf(stderr, "mapwatch: cannot run %s: %s\n", argv[first], std::strerror(execError));
    waitpid(child, nullptr, 0);
    return 1;
  }
  close(execPipe[0]);

  const Nanoseconds deadline = start + static_cast<Nanoseconds>(timeoutSeconds * 1e9);
  std::optional<Nanoseconds> mapped;
  std::optional<Nanoseconds> cpu;
  xcb_window_t window = XCB_WINDOW_NONE;
  pollfd connectionFd{xcb_get_file_descriptor(connection), POLLIN, 0};
  while (!mapped) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
      const std::uint8_t type = event->response_type & 0x7FU;
      if (type == XCB_MAP_NOTIFY) {
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
        if (map->event == root && !map->override_redirect) window = map->window;
      } else if (type == XCB_REPARENT_NOTIFY) {
        const auto* reparent = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
        if (reparent->event == root && !reparent->override_redirect) window = reparent->window;
      }
      std::free(event);
      if (window != XCB_WINDOW_NONE && !mapped) {
        mapped = Now();
        cpu = CpuTime(child);
      }
    }
    if (mapped) break;
    if (xcb_connection_has_error(connection)) {
      std::fputs("mapwatch: lost the display\n", stderr);
      Terminate(child);
      return 1;
    }
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      std::fprintf(stderr, "mapwatch: %s ended before it mapped a window (status %d)\n", argv[first], status);
      return 1;
    }
    const Nanoseconds left = deadline - Now();
    if (left <= 0) {
      std::fprintf(stderr, "mapwatch: %s mapped no window in %.0f s\n", argv[first], timeoutSeconds);
      Terminate(child);
      return 1;
    }
    // Wakes on the event at once; the cap only bounds how late a crash is noticed.
    poll(&connectionFd, 1, static_cast<int>(std::min<Nanoseconds>(left / 1'000'000 + 1, 50)));
  }

  // A launcher may map its window from another process: follow _NET_WM_PID.
  pid_t owner = child;
  if (const auto windowPid = WindowPid(connection, window); windowPid && *windowPid != child) {
    owner = *windowPid;
    cpu = CpuTime(owner);
  }

  const Nanoseconds settleUntil = *mapped + static_cast<Nanoseconds>(settleSeconds * 1e9);
  while (Now() < settleUntil) {
    const Nanoseconds left = settleUntil - Now();
    const timespec pause{static_cast<time_t>(left / 1'000'000'000), static_cast<long>(left % 1'000'000'000)};
    nanosleep(&pause, nullptr);
  }
  const Memory memory = ReadMemory(owner);
  const std::optional<Nanoseconds> cpuSettled = CpuTime(owner);

  std::printf(
      "{\"map_ms\": %.3f, \"cpu_ms\": %.3f, \"cpu_settled_ms\": %.3f, \"rss_kib\": %lld, \"pss_kib\": %lld, "
      "\"private_kib\": %lld, \"pid\": %d}\n",
      Ms(*mapped - start), cpu ? Ms(*cpu) : -1.0, cpuSettled ? Ms(*cpuSettled) : -1.0, memory.rssKiB,
      memory.pssKiB, memory.privateKiB, static_cast<int>(owner));
  std::fflush(stdout);

  Terminate(child);
  if (owner != child) kill(owner, SIGTERM);
  xcb_disconnect(connection);
  return 0;
}
