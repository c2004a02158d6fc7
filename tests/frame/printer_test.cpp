#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "frame/printer.h"
#include "tests/support/expect_error.h"
#include "tests/support/scratch_dir.h"
#include "trap_fixture.h"

namespace payroll {
namespace {

using testing::ReadBytes;
using testing::ScratchDir;
using testing::ThrowsFatalStop;
using testing::TrapFixture;
using testing::WriteBytes;

TEST(PrinterDevices, DeviceTextChoosesTheDevice) {
  struct Row {
    std::string text;
    int width;
    PrinterKind kind;
    std::string path;
    std::string open_name;
    int target_width;
  };
  const std::vector<Row> rows = {
      {"LPT1:", 140, PrinterKind::kParallel, "/dev/lp0", "LPT1:", 140},
      {"LPT2", 90, PrinterKind::kParallel, "/dev/lp1", "LPT2", 90},
      {"COM1:1200,N,8,1,", 140, PrinterKind::kSerial, "/dev/ttyS0", "COM1:1200,N,8,1,CS,LF", 140},
      {"COM2:9600,E,7,2", 90, PrinterKind::kSerial, "/dev/ttyS1", "COM2:9600,E,7,2,CS,LF", 90},
      {"REPORT.TXT", 140, PrinterKind::kFile, "REPORT.TXT", "REPORT.TXT", 0},
      {"out/cheques.prn  ", 90, PrinterKind::kFile, "out/cheques.prn", "out/cheques.prn", 0},
      {"lpt1", 140, PrinterKind::kFile, "lpt1", "lpt1", 0},
      {"/dev/full", 140, PrinterKind::kFile, "/dev/full", "/dev/full", 0},
  };
  for (const Row& r : rows) {
    const PrinterTarget t = ResolvePrinter(r.text, r.width);
    EXPECT_EQ(t.kind, r.kind) << r.text;
    EXPECT_EQ(t.path, r.path) << r.text;
    EXPECT_EQ(t.open_name, r.open_name) << r.text;
    EXPECT_EQ(t.width, r.target_width) << r.text;
    EXPECT_EQ(t.device_text, r.text);
  }
  const SerialSettings s = ResolvePrinter("COM1:1200,N,8,1,", 140).serial;
  EXPECT_EQ(s.baud, 1200);
  EXPECT_EQ(s.parity, 'N');
  EXPECT_EQ(s.data_bits, 8);
  EXPECT_EQ(s.stop_bits, 1);
  EXPECT_TRUE(s.clear_to_send);
  EXPECT_TRUE(s.line_feed);
  const SerialSettings e = ResolvePrinter("COM2:9600,E,7,2", 90).serial;
  EXPECT_EQ(e.baud, 9600);
  EXPECT_EQ(e.parity, 'E');
  EXPECT_EQ(e.data_bits, 7);
  EXPECT_EQ(e.stop_bits, 2);
}

TEST(PrinterFile, EmptiedAtTheFirstOpeningOfARunThenAddedTo) {
  ScratchDir dir;
  const std::string path = dir / "REPORT.TXT";
  WriteBytes(path, "LAST RUN\r\n");
  TrapFixture f;
  {
    SystemPrinterOpener run;
    Printer w2(run, f.trap, path, kReportPrinterWidth);
    w2.Open();
    w2.PrintLine("W-2");
    w2.Close();
    Printer w3(run, f.trap, path, kReportPrinterWidth);  // the next report of the menu
    w3.Open();
    w3.PrintLine("W-3");
    w2.Open();
    w2.FormFeed();
  }
  EXPECT_EQ(ReadBytes(path), "W-2\r\nW-3\r\n\f");
  SystemPrinterOpener next_run;
  Printer p(next_run, f.trap, path, kReportPrinterWidth);
  p.Open();
  p.PrintLine("NEXT");
  EXPECT_EQ(ReadBytes(path), "NEXT\r\n");
  EXPECT_TRUE(f.keys.seen.empty());  // no off-line prompt
}

TEST(PrinterFile, MarginLineEndsAndFormFeed) {
  ScratchDir dir;
  const std::string path = dir / "REG.TXT";
  TrapFixture f;
  SystemPrinterOpener run;
  Printer p(run, f.trap, path, kReportPrinterWidth);
  p.set_margin("    ");
  p.Open();
  p.Print("\x1b\x0f");  // compressed pitch, no line end
  p.PrintLine("EARNINGS REGISTER");
  p.PrintLine();
  p.PrintLine("\x1b\x12");  // only control characters: no margin
  p.PrintLineNoMargin("STUB");
  p.FormFeed();
  EXPECT_EQ(ReadBytes(path), "\x1b\x0f    EARNINGS REGISTER\r\n\r\n\x1b\x12\r\nSTUB\r\n\f");
}

TEST(CentredBlanks, HalfTheLengthOff67) {
  struct Row {
    std::size_t length;
    int blanks;
  };
  for (const Row& r : std::vector<Row>{{20, 57}, {21, 56}, {1, 66}, {0, 67}, {132, 1}, {133, 0}, {140, 0}}) {
    EXPECT_EQ(CentredBlanks(r.length), r.blanks) << r.length;
  }
}

// A device that refuses the first `failures` writes with errno `error`.
class FlakyDevice : public PrinterDevice {
 public:
  FlakyDevice(std::string& paper, int failures, int error) : paper_(paper), failures_(failures), error_(error) {}
  int Write(std::string_view bytes) override {
    if (failures_ > 0) {
      --failures_;
      return error_;
    }
    paper_ += bytes;
    return 0;
  }

 private:
  std::string& paper_;
  int failures_;
  int error_;
};

class ScriptedOpener : public PrinterOpener {
 public:
  // Opening fails with these error numbers in turn, then gives a device that
  // refuses its first `write_failures` writes.
  ScriptedOpener(std::vector<int> open_failures, int write_failures, int error = EIO)
      : open_failures_(std::move(open_failures)), write_failures_(write_failures), error_(error) {}
  std::unique_ptr<PrinterDevice> Open(const PrinterTarget&, int& error_number) override {
    ++opens;
    if (!open_failures_.empty()) {
      error_number = open_failures_.front();
      open_failures_.erase(open_failures_.begin());
      return nullptr;
    }
    return std::make_unique<FlakyDevice>(paper, write_failures_, error_);
  }
  std::string paper;
  int opens = 0;

 private:
  std::vector<int> open_failures_;
  int write_failures_;
  int error_;
};

TEST(PrinterFaults, FailedLineIsLostAfterThePromptAndPrintingGoesOn) {
  TrapFixture f({"k", "k"});
  ScriptedOpener opener({}, 2);
  Printer p(opener, f.trap, "LPT1:", kChequePrinterWidth);
  p.Open();
  // Each line says whether it went out.
  EXPECT_FALSE(p.PrintLine("LINE 1"));
  EXPECT_FALSE(p.PrintLine("LINE 2"));
  EXPECT_TRUE(p.PrintLine("LINE 3"));
  EXPECT_EQ(opener.paper, "LINE 3\r\n");
  EXPECT_EQ(f.keys.seen.size(), 2u);  // a prompt for each lost line
  EXPECT_EQ(f.keys.seen[0].row4.substr(static_cast<std::size_t>(CentredColumn(testing::WatchingKeyboard::kPrompt.size()) - 1)),
            testing::WatchingKeyboard::kPrompt);
}

TEST(PrinterFaults, ProbeRepeatsUntilThePrinterTakesOutput) {
  TrapFixture f({"k", "k", "k"});
  ScriptedOpener opener({}, 3, EPIPE);
  Printer p(opener, f.trap, "REPORT.TXT", kReportPrinterWidth);
  p.Open();
  p.Probe();
  EXPECT_EQ(opener.paper, std::string(2, '\0'));
  EXPECT_EQ(f.keys.seen.size(), 3u);
}

TEST(PrinterFaults, PortThatDoesNotAnswerIsOpenedAgainAtTheNextOutput) {
  TrapFixture f({"k"});
  ScriptedOpener opener({err::kDeviceFault}, 0);
  Printer p(opener, f.trap, "LPT1:", kReportPrinterWidth);
  p.Open();
  EXPECT_EQ(f.keys.seen.size(), 1u);
  EXPECT_FALSE(p.is_open());
  EXPECT_TRUE(p.PrintLine("AFTER"));
  EXPECT_TRUE(p.is_open());
  EXPECT_EQ(opener.opens, 2);
  EXPECT_EQ(opener.paper, "AFTER\r\n");

  // Still off line at the next output: the prompt again, the line lost. A
  // port that then refuses us stops the program with its own error.
  TrapFixture g({"k", "k"});
  ScriptedOpener refusing({err::kDeviceFault, err::kDeviceFault, err::kPermissionDenied}, 0);
  Printer q(refusing, g.trap, "LPT1:", kReportPrinterWidth);
  q.Open();
  EXPECT_FALSE(q.PrintLine("LOST"));
  EXPECT_EQ(g.keys.seen.size(), 2u);
  EXPECT_TRUE(ThrowsFatalStop(err::kPermissionDenied, [&] { q.PrintLine("STOPS"); }));
  EXPECT_EQ(refusing.paper, "");
}

TEST(PrinterFaults, OutputWithoutAnOpenChannelIsFatal) {
  {
    TrapFixture f({"k"});
    ScriptedOpener opener({}, 0);
    Printer p(opener, f.trap, "LPT1:", kReportPrinterWidth);
    EXPECT_TRUE(ThrowsFatalStop(err::kBadFileNumber, [&] { p.PrintLine("NEVER OPENED"); }));
  }
  {
    // Opening the file was refused (70, silent); the first line then stops the run.
    TrapFixture f({"k"});
    ScriptedOpener opener({err::kPermissionDenied}, 0);
    Printer p(opener, f.trap, "REPORT.TXT", kReportPrinterWidth);
    p.Open();
    EXPECT_FALSE(p.is_open());
    EXPECT_TRUE(f.keys.seen.empty());
    EXPECT_TRUE(ThrowsFatalStop(err::kBadFileNumber, [&] { p.PrintLine("LOST?"); }));
  }
}

TEST(PrinterFaults, DeviceFullBringsUpTheOfflinePrompt) {
  TrapFixture f({"k", "k"});
  SystemPrinterOpener run;
  Printer p(run, f.trap, "/dev/full", kReportPrinterWidth);
  p.Open();
  EXPECT_TRUE(p.is_open());
  EXPECT_FALSE(p.PrintLine("TOTALS"));
  EXPECT_EQ(f.keys.seen.size(), 1u);
  EXPECT_FALSE(p.FormFeed());
  EXPECT_EQ(f.keys.seen.size(), 2u);
  EXPECT_THROW(p.Probe(), EndOfInput);  // no key left to go on with
}

TEST(PrinterFaults, MissingPortOrDirectoryIsFatal) {
  ScratchDir dir;
  struct Row {
    std::string device;
    int number;
  };
  for (const Row& r : std::vector<Row>{{"LPT9:", err::kDeviceUnavailable},
                                       {dir / "no/such/REPORT.TXT", err::kPathNotFound},
                                       {"", err::kBadFileName}}) {
    TrapFixture f({"k"});
    SystemPrinterOpener run;
    Printer p(run, f.trap, r.device, kReportPrinterWidth);
    EXPECT_TRUE(ThrowsFatalStop(r.number, [&] { p.Open(); })) << r.device;
  }
}

}  // namespace
}  // namespace payroll
