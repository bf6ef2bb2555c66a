// SPDX-License-Identifier: MIT
// The integer parser and its two users, and the four converters and the
// decimal formatter, against the reference reading of the same rules: the
// same value, or the same failure with the same message, for every text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "NumberText.h"
#include "support/ReferenceNumberText.h"

namespace {

using bitvane::DecimalRange;
using bitvane::EConvertError;
namespace reference = bitvane::reference;

// Reports the text by its length alone and aborts, which libFuzzer treats as a crash and answers
// by saving the input. The detail is printed as a C string, so it stops at the first NUL.
[[noreturn]] void Fail(const char* what, std::string_view text, const std::string& detail) {
  std::fprintf(stderr, "%s of a %zu-byte text: %s\n", what, text.size(), detail.c_str());
  std::abort();
}

// Runs one parser and holds it to the reference: a value in `expected` must be returned exactly,
// and nullopt demands an EConvertError whose message quotes `quoted`. That is separate from `text`
// because a parser may quote more than it was given. Any other exception type escapes and ends the
// run.
template <typename Parse>
void Agree(const char* what, Parse parse, std::string_view text, std::optional<std::uint32_t> expected,
           std::string_view quoted) {
  std::optional<std::uint32_t> got;
  std::string message;
  try {
    got = parse(text);
  } catch (const EConvertError& error) {
    message = error.Message();
    // what() is a C string and ends at the first NUL, so for a message that quotes a NUL byte the
    // two may differ; otherwise they must be identical.
    if (message.compare(0, std::string::npos, error.what(), std::strlen(error.what())) != 0 &&
        message.find('\0') == std::string::npos)
      Fail(what, text, "what() and Message() differ");
  }
  if (expected) {
    if (!got) Fail(what, text, "refused, expected " + std::to_string(*expected));
    if (*got != *expected) Fail(what, text, std::to_string(*got) + ", expected " + std::to_string(*expected));
  } else {
    if (got) Fail(what, text, "gave " + std::to_string(*got) + ", expected a refusal");
    // Reached only after a throw, so message holds the caught error's text.
    if (message != reference::InvalidIntegerMessage(quoted)) Fail(what, text, "message " + message);
  }
}

// The failing number goes into the detail; the empty text makes the report say 0 bytes.
void ExpectEqual(const char* what, std::uint32_t value, const std::string& got, const std::string& expected) {
  if (got != expected) Fail(what, {}, std::to_string(value) + " gave " + got + ", expected " + expected);
}

// Checks the formatters against the reference first, then feeds their output back through the
// parsers, so an error shared by a formatter and its parser does not cancel out.
void RoundTrips(std::uint32_t v) {
  using namespace bitvane;
  ExpectEqual("Dec2Bin", v, Dec2Bin(v), reference::Dec2Bin(v));
  ExpectEqual("Dec2Hex", v, Dec2Hex(v), reference::Dec2Hex(v));
  ExpectEqual("FormatDecimal", v, FormatDecimal(v), reference::FormatDecimal(v));
  if (Bin2Dec(Dec2Bin(v)) != v) Fail("Bin2Dec(Dec2Bin)", {}, std::to_string(v));
  if (Hex2Dec(Dec2Hex(v)) != v) Fail("Hex2Dec(Dec2Hex)", {}, std::to_string(v));
  if (ParseDecimal(FormatDecimal(v)) != v) Fail("ParseDecimal(FormatDecimal)", {}, std::to_string(v));
  // Dec2Hex is checked in its own spelling above; here A to F are lowered, so FF is read back as
  // ff and must give 255 again.
  std::string lower = Dec2Hex(v);
  for (char& c : lower)
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c + ('a' - 'A'));
  if (Hex2Dec(lower) != v) Fail("Hex2Dec of lower case", {}, std::to_string(v));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Hex2Dec is expected to quote its text with a dollar sign in front: refusing 1G must name $1G.
  const std::string dollar = "$" + std::string(text);

  Agree(
      "ParseInteger (signed)",
      [](std::string_view t) { return bitvane::ParseInteger(t, DecimalRange::Signed32); }, text,
      reference::ParseInteger(text, reference::Range::Signed), text);
  Agree(
      "ParseInteger (unsigned)",
      [](std::string_view t) { return bitvane::ParseInteger(t, DecimalRange::Unsigned32); }, text,
      reference::ParseInteger(text, reference::Range::Unsigned), text);
  Agree("ParseDecimal", bitvane::ParseDecimal, text, reference::ParseDecimal(text), text);
  Agree("Hex2Dec", bitvane::Hex2Dec, text, reference::Hex2Dec(text), dollar);
  // Compared as plain values, without Agree, so an exception from Bin2Dec would end the run.
  if (bitvane::Bin2Dec(text) != reference::Bin2Dec(text)) Fail("Bin2Dec", text, "differs");

  // Built for every text, including those the parsers accept, so WithFullStop meets arbitrary
  // bytes.
  const std::string message = reference::InvalidIntegerMessage(text);
  if (bitvane::WithFullStop(message) != message + ".") Fail("WithFullStop", text, "no full stop");

  // Starts at zero so that an input under four bytes leaves the rest clear: bytes 01 02 give 513
  // on a little-endian machine.
  std::uint32_t value = 0;
  std::memcpy(&value, data, size < sizeof value ? size : sizeof value);
  RoundTrips(value);
  return 0;
}
