// SPDX-License-Identifier: MIT
// Built with the program's flags, this holds what the hardening must show in
// the code and the window's code has none of: a copy of a length known only at
// run time into a buffer of a known size, which _FORTIFY_SOURCE turns into a
// checked call into libssp; and a stack frame of several pages, whose pages
// must be touched in order (on Windows through ___chkstk_ms) so that a stack
// overflow meets the guard page instead of jumping over it.
#include <cstdio>
#include <cstring>

namespace {

[[gnu::noinline]] std::size_t LargeFrame(const char* text) {
  char pages[4 * 4096];
  std::strncpy(pages, text, sizeof pages);
  pages[sizeof pages - 1] = '\0';
  return std::strlen(pages);
}

}  // namespace

int main(int argc, char* argv[]) {
  char line[64] = {};
  std::strncpy(line, argv[0], static_cast<std::size_t>(argc) * 8U);
  line[sizeof line - 1] = '\0';
  std::puts(line);
  return static_cast<int>(LargeFrame(line) == 0);
}
