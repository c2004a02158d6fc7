/*
 * Provides the proof that a journal was written whole. ChecksumLine makes the closing line from
 * the CRC-32 of the body, and ProvenBody computes that line again and compares. HexText and
 * FromHexText carry bytes as plain text.
 */
#include "frame/checksum.h"

#include <array>

namespace payroll {

namespace {

constexpr std::string_view kSumLabel = "crc32=";

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      // The low bit goes first, so the polynomial is in its reversed form and the shifts go right.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string HexText(std::string_view bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  // Unsigned, so that bytes from 128 up do not give a negative index.
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Lower-case digits are refused. "4A" gives 4 * 16 + 10 = 74. After a bad character, out holds the
// bytes decoded so far.
bool FromHexText(std::string_view hex, std::string& out) {
  if (hex.size() % 2 != 0) return false;
  out.clear();
  out.reserve(hex.size() / 2);
  const auto value = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = value(hex[i]), lo = value(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
  }
  return true;
}

std::string ChecksumLine(std::string_view body) {
  const std::uint32_t sum = Crc32(body);
  std::string bytes;
  // Highest byte first and always four bytes, so a sum of 10 reads 0000000A.
  for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((sum >> shift) & 0xFF);
  return std::string(kSumLabel) + HexText(bytes) + "\n";
}

bool ProvenBody(std::string_view journal, std::string_view& body) {
  // Searching from the end lets the body contain the label itself. The label must start a line,
  // and the body keeps the newline before it.
  const std::size_t sum_at = journal.rfind(kSumLabel);
  if (sum_at == std::string_view::npos || sum_at == 0 || journal[sum_at - 1] != '\n') return false;
  const std::string_view candidate = journal.substr(0, sum_at);
  // Comparing the whole rest also refuses a cut-off sum, a missing newline or bytes after it.
  if (journal.substr(sum_at) != ChecksumLine(candidate)) return false;
  body = candidate;
  return true;
}

}  // namespace payroll
