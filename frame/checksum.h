// The checksum and the hexadecimal text of the journals a program writes
// before a change of several files (payrun's commit journal, the menu's
// change journal): a journal is believed only when its checksum proves
// every byte of it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace payroll {

// CRC-32 (the polynomial of zip and Ethernet): a change of one byte, or of
// any run of bytes up to 32 bits long, always changes it.
std::uint32_t Crc32(std::string_view bytes);

// Every byte as two upper-case hexadecimal digits, and back: false for a
// text of another form (an odd length, another character).
std::string HexText(std::string_view bytes);
bool FromHexText(std::string_view hex, std::string& out);

// The last line of a journal, "crc32=" and the checksum of `body` (the
// lines before it) in hexadecimal, and the body of a journal whose last
// line proves it: nothing when the line is missing or does not match.
std::string ChecksumLine(std::string_view body);
bool ProvenBody(std::string_view journal, std::string_view& body);

}  // namespace payroll
