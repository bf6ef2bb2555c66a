// SPDX-License-Identifier: MIT
// Built with the program's flags, this holds what hardening-check looks for
// and the window's code has none of: a stack allocation whose size is known
// only at run time, which -fstack-clash-protection must probe page by page,
// and formatted writes into sized buffers, which _FORTIFY_SOURCE turns into
// checked calls.
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
  const std::size_t size = std::strlen(argv[0]) * 4096U + 1U;
  auto* frame = static_cast<char*>(__builtin_alloca(size));
  std::snprintf(frame, size, "%s %d", argv[0], argc);
  char line[64];
  std::snprintf(line, sizeof line, "%s", frame);
  std::puts(line);
  return 0;
}
