// SPDX-License-Identifier: MIT
// Built with the program's flags, this holds what _FORTIFY_SOURCE checks and
// the window's code has none of: a copy of a length known only at run time
// into a buffer of a known size, which becomes a checked call into libssp.
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
  char line[64] = {};
  std::strncpy(line, argv[0], static_cast<std::size_t>(argc) * 8U);
  line[sizeof line - 1] = '\0';
  std::puts(line);
  return 0;
}
