// Standard error carries the programs' messages to the operator's
// terminal, and messages quote outside text: a file name, a line of a
// hand-over file, a name typed or imported. No byte of it may act on the
// terminal (an escape sequence that moves the cursor or retitles the
// window, a bell): while a MessageGuard stands, every control byte written
// to its stream but the line end and the tab comes out as \xHH (ESC as
// \x1B), the way messages quote a byte they name.
#pragma once

#include <ostream>
#include <streambuf>

namespace payroll {

// The stream buffer that escapes, writing through to another one.
class ControlEscapingBuffer : public std::streambuf {
 public:
  explicit ControlEscapingBuffer(std::streambuf* to) : to_(to) {}

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  std::streambuf* to_;
};

// Puts the escaping buffer in front of `stream`'s own for its lifetime.
class MessageGuard {
 public:
  explicit MessageGuard(std::ostream& stream);
  ~MessageGuard();
  MessageGuard(const MessageGuard&) = delete;
  MessageGuard& operator=(const MessageGuard&) = delete;

 private:
  std::ostream& stream_;
  std::streambuf* original_;
  ControlEscapingBuffer escaping_;
};

}  // namespace payroll
