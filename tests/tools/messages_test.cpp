// No message of a program writes a raw control byte: outside text in it
// (a file name, a typed line) comes out with its control bytes as \xHH.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "frame/message_stream.h"
#include "tests/support/child_program.h"
#include "tests/support/scratch_dir.h"

namespace payroll::testing {
namespace {

// The text goes out in three ways, as a string, as a single character and as the rest with a
// flush, so an escape must work whichever way a byte arrives.
TEST(Messages, ControlBytesAreWrittenEscapedAndTheRestAsItIs) {
  struct Row {
    std::string written;
    std::string shown;
  };
  // Tab, newline and bytes above 0x7F stay as they are. The NUL is added as a character because a
  // C literal would end there.
  const Row rows[] = {
      {"plain text\n", "plain text\n"},
      {"a\x1b[2Jb", "a\\x1B[2Jb"},
      {std::string("bell\a, cr\r, nul") + '\0' + ", del\x7f", "bell\\x07, cr\\x0D, nul\\x00, del\\x7F"},
      {"tab\tkept, \x82t\xe9 kept", "tab\tkept, \x82t\xe9 kept"},
  };
  for (const Row& r : rows) {
    std::ostringstream out;
    {
      // The guard covers just this block; the text is compared after it has gone.
      MessageGuard guard(out);
      out << r.written.substr(0, 3);
      out.put(r.written.size() > 3 ? r.written[3] : ' ');
      out << r.written.substr(4) << std::flush;
    }
    std::string want = r.shown;
    if (r.written.size() <= 3) want += ' ';
    EXPECT_EQ(out.str(), want);
  }
}

TEST(Messages, EveryProgramEscapesWhatItQuotesOnStandardError) {
  const std::string bin = std::string(PAYROLL_BINARY_DIR) + "/";
  ScratchDir dir;
  // ESC ] opens a terminal control sequence and BEL ends it. No such file is created, so the
  // programs have to complain and quote the name.
  const std::string name = dir / "HAND\x1b]0;X\aOVER.TXT";
  for (const std::vector<std::string>& argv :
       {std::vector<std::string>{bin + "payrun", name}, {bin + "taxforms", name},
        {bin + "paymenu", name}, {bin + "paydata", "preview", name}, {bin + "paydata", "show", name}}) {
    SCOPED_TRACE(argv[0]);
    const ChildResult r = RunChild(argv, {}, 30);
    EXPECT_NE(r.output.find("HAND\\x1B]0;X\\x07OVER.TXT"), std::string::npos) << r.output;
    // The escaped name could appear beside a raw copy, so the raw bytes are ruled out separately.
    EXPECT_EQ(r.output.find('\a'), std::string::npos);
    EXPECT_EQ(r.output.find("\x1b]"), std::string::npos);
  }
}

}  // namespace
}  // namespace payroll::testing
