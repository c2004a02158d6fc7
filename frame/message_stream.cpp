/*
 * Writes pass straight through to the wrapped buffer, control bytes as four-character text, with
 * nothing held back here.
 */
#include "frame/message_stream.h"

namespace payroll {

namespace {

// Bytes from 0x80 up pass unchanged, so UTF-8 text stays intact.
bool Escaped(unsigned char c) { return (c < 0x20 && c != '\n' && c != '\t') || c == 0x7F; }

}  // namespace

// With no put area set, single characters arrive here; eof writes nothing yet succeeds.
ControlEscapingBuffer::int_type ControlEscapingBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char ch = traits_type::to_char_type(c);
  return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
}

// The result counts source bytes: an escape is one, a failed run none, even if partly written.
std::streamsize ControlEscapingBuffer::xsputn(const char* s, std::streamsize n) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::streamsize plain = 0;  // bytes from s that need no escape, not yet passed on
  for (std::streamsize i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (!Escaped(c)) {
      ++plain;
      continue;
    }
    if (plain > 0 && to_->sputn(s + i - plain, plain) != plain) return i - plain;
    plain = 0;
    // 0x1B takes kHex[1] and kHex[11], giving \x1B.
    const char escape[4] = {'\\', 'x', kHex[c >> 4], kHex[c & 0xF]};
    if (to_->sputn(escape, 4) != 4) return i;
  }
  if (plain > 0 && to_->sputn(s + n - plain, plain) != plain) return n - plain;
  return n;
}

int ControlEscapingBuffer::sync() { return to_->pubsync(); }

MessageGuard::MessageGuard(std::ostream& stream)
    : stream_(stream), original_(stream.rdbuf()), escaping_(original_) {
  stream_.rdbuf(&escaping_);
}

MessageGuard::~MessageGuard() {
  stream_.flush();
  // The stream must let go of escaping_ before that member is destroyed.
  stream_.rdbuf(original_);
}

}  // namespace payroll
