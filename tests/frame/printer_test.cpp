#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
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
using testing::Throws;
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

// A device that records every write call. As a file (`is_file`) it may be
// held; it takes the first `take` bytes offered and then refuses the next
// `failures` writes with `error`.
class RecordingDevice : public PrinterDevice {
 public:
  struct Log {
    std::string paper;
    std::vector<std::string> writes;  // what each call that went out held
    std::vector<int> noted_at_write;  // the hook's count at each call
    int noted = 0;
  };
  RecordingDevice(Log& log, bool is_file, std::size_t take, int failures, int error)
      : log_(log), is_file_(is_file), take_(take), failures_(failures), error_(error) {}
  int Write(std::string_view bytes) override {
    int error = 0;
    WriteCounted(bytes, error);
    return error;
  }
  std::size_t WriteCounted(std::string_view bytes, int& error) override {
    log_.noted_at_write.push_back(log_.noted);
    std::size_t n = bytes.size();
    error = 0;
    if (failures_ > 0 && n > take_) {
      n = take_;
      take_ = 0;
      --failures_;
      error = error_;
    } else {
      take_ -= std::min(take_, n);
    }
    log_.paper += bytes.substr(0, n);
    log_.writes.emplace_back(bytes.substr(0, n));
    return n;
  }
  bool IsFile() const override { return is_file_; }

 private:
  Log& log_;
  bool is_file_;
  std::size_t take_;
  int failures_;
  int error_;
};

class RecordingOpener : public PrinterOpener {
 public:
  RecordingOpener(bool is_file, std::size_t take = 0, int failures = 0, int error = EIO)
      : is_file_(is_file), take_(take), failures_(failures), error_(error) {}
  std::unique_ptr<PrinterDevice> Open(const PrinterTarget&, int& error_number) override {
    error_number = 0;
    return std::make_unique<RecordingDevice>(log, is_file_, take_, failures_, error_);
  }
  RecordingDevice::Log log;

 private:
  bool is_file_;
  std::size_t take_;
  int failures_;
  int error_;
};

TEST(HeldOutput, AFileWaitsForTheFlushAnyOtherDeviceTakesEachOutput) {
  for (const bool is_file : {true, false}) {
    TrapFixture f;
    RecordingOpener opener(is_file);
    Printer p(opener, f.trap, "REPORT.TXT", kReportPrinterWidth);
    p.HoldOutput(true);
    p.Open();
    p.PrintLine("LINE 1");
    p.PrintLineNoMargin("LINE 2");
    p.FormFeed();
    EXPECT_EQ(opener.log.writes.size(), is_file ? 0u : 3u) << is_file;
    p.Close();
    EXPECT_EQ(opener.log.paper, "LINE 1\r\nLINE 2\r\n\f") << is_file;
    const std::vector<std::string> one_write = {"LINE 1\r\nLINE 2\r\n\f"};
    const std::vector<std::string> each_output = {"LINE 1\r\n", "LINE 2\r\n", "\f"};
    EXPECT_EQ(opener.log.writes, is_file ? one_write : each_output) << is_file;
  }
}

TEST(HeldOutput, AFailedWriteBringsUpThePromptForTheOutputItFailedIn) {
  // Three held outputs; the file takes the first eight bytes (LINE 1 and its
  // line end) and then refuses one write. The output it failed in is lost
  // (a probe is sent again), what follows goes out after the key, Esc stops
  // the program and nothing more is printed. A full disk is a printer fault
  // like any other.
  struct Row {
    const char* name;
    bool probe_second;  // the second output is a probe, not LINE 2
    int error;
    std::string key;
    std::string paper;
  };
  const std::vector<Row> rows = {
      {"line lost", false, EIO, "k", "LINE 1\r\nLINE 3\r\n"},
      {"full disk", false, ENOSPC, "k", "LINE 1\r\nLINE 3\r\n"},
      {"probe again", true, EIO, "k", std::string("LINE 1\r\n\0\0LINE 3\r\n", 18)},
      {"esc", false, ENOSPC, "\x1b", "LINE 1\r\n"},
  };
  for (const Row& r : rows) {
    TrapFixture f({r.key});
    RecordingOpener opener(true, 8, 1, r.error);
    Printer p(opener, f.trap, "CHEQUES.PRN", kChequePrinterWidth);
    p.HoldOutput(true);
    p.Open();
    EXPECT_TRUE(p.PrintLine("LINE 1"));
    if (r.probe_second) {
      p.Probe();
    } else {
      EXPECT_TRUE(p.PrintLine("LINE 2"));
    }
    EXPECT_TRUE(p.PrintLine("LINE 3"));
    EXPECT_TRUE(f.keys.seen.empty()) << r.name;
    if (r.key == "\x1b") {
      EXPECT_TRUE(Throws<FatalStop>([&] { p.Flush(); }, [&](const FatalStop& e) {
        EXPECT_EQ(e.number(), err::kDeviceIo);
        EXPECT_NE(e.reason().find(std::strerror(r.error)), std::string::npos) << e.reason();
      })) << r.name;
      p.Close();
    } else {
      p.Flush();
    }
    // Esc: the fatal stop waits for a key of its own.
    ASSERT_EQ(f.keys.seen.size(), r.key == "\x1b" ? 2u : 1u) << r.name;
    EXPECT_EQ(f.keys.seen[0].row4.substr(static_cast<std::size_t>(
                  CentredColumn(testing::WatchingKeyboard::kPrompt.size()) - 1)),
              testing::WatchingKeyboard::kPrompt)
        << r.name;
    EXPECT_EQ(opener.log.paper, r.paper) << r.name;
  }
}

// A block of lines goes out exactly as its lines printed one by one: the
// same bytes, margins and writes (a file held past its limit flushes after
// the same line), and each line an output of its own when a write fails.
TEST(HeldOutput, ABlockOfLinesGoesOutAsItsLinesOneByOne) {
  LineBlock block;
  for (const std::string_view line : {"LINE 1", "", "\x1b\x12", "LINE 4"}) block.Add(line);
  for (int k = 0; k < 70; ++k) block.Add(std::string(1000, static_cast<char>('A' + k % 26)));
  block.Add("LAST");
  const auto print = [&](bool is_file, bool margin, bool as_block, std::size_t take) {
    TrapFixture f({"k"});
    RecordingOpener opener(is_file, take, take == 0 ? 0 : 1);
    Printer p(opener, f.trap, "REPORT.TXT", kReportPrinterWidth);
    p.set_margin("  ");
    p.HoldOutput(true);
    p.Open();
    if (as_block) {
      margin ? p.PrintLines(block) : p.PrintLinesNoMargin(block);
    } else {
      for (std::size_t k = 0; k < block.size(); ++k)
        margin ? p.PrintLine(block[k]) : p.PrintLineNoMargin(block[k]);
    }
    p.Close();
    return opener.log;
  };
  for (const bool is_file : {true, false}) {
    for (const bool margin : {true, false}) {
      for (const std::size_t take : {std::size_t{0}, std::size_t{10}}) {
        const RecordingDevice::Log one_by_one = print(is_file, margin, false, take);
        const RecordingDevice::Log as_block = print(is_file, margin, true, take);
        EXPECT_EQ(as_block.paper, one_by_one.paper) << is_file << margin << take;
        EXPECT_EQ(as_block.writes, one_by_one.writes) << is_file << margin << take;
      }
    }
  }
  EXPECT_EQ(print(true, true, true, 0).paper.substr(0, 26),
            "  LINE 1\r\n\r\n\x1b\x12\r\n  LINE 4\r\n");
  EXPECT_EQ(print(true, false, true, 0).writes.size(), 2u);  // past the limit once
  // The file takes LINE 1 and the empty line, then refuses: the third line
  // is lost, the rest goes on after the key.
  EXPECT_EQ(print(true, false, true, 10).paper.substr(0, 18), "LINE 1\r\n\r\nLINE 4\r\n");
}

TEST(HeldOutput, WhatMustComeFirstIsDoneBeforeAnyOutputReachesTheDevice) {
  for (const bool is_file : {true, false}) {
    TrapFixture f;
    RecordingOpener opener(is_file);
    Printer p(opener, f.trap, "CHEQUES.PRN", kChequePrinterWidth);
    p.HoldOutput(true);
    p.BeforeOutput([&] { ++opener.log.noted; });
    p.Open();
    p.PrintLine("FORM 1");
    p.PrintLine("FORM 2");
    p.Close();
    const std::vector<int> once = {1};
    const std::vector<int> each = {1, 2};
    EXPECT_EQ(opener.log.noted_at_write, is_file ? once : each) << is_file;
    EXPECT_EQ(opener.log.paper, "FORM 1\r\nFORM 2\r\n") << is_file;
  }
  // When it fails, what is held is never printed, not even at the end.
  TrapFixture f;
  RecordingOpener opener(true);
  {
    Printer p(opener, f.trap, "CHEQUES.PRN", kChequePrinterWidth);
    p.HoldOutput(true);
    p.BeforeOutput([] { throw std::runtime_error("the note cannot be written"); });
    p.Open();
    p.PrintLine("FORM 1");
    EXPECT_THROW(p.Flush(), std::runtime_error);
    p.PrintLine("FORM 2");
  }
  EXPECT_EQ(opener.log.paper, "");
}

// Reads `size` bytes from the other end of a device the printer writes to.
// A pseudo-terminal passes them on a moment after the write; the wait is
// only bounded so that output that never comes fails the test instead of
// hanging it.
std::string ReadSent(int fd, std::size_t size) {
  std::string got;
  char buf[256];
  while (got.size() < size) {
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, 10000) <= 0) break;
    const ssize_t n = ::read(fd, buf, std::min(sizeof buf, size - got.size()));
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  return got;
}

TEST(HeldOutput, ARealDeviceGetsEveryLineAsItIsPrinted) {
  ScratchDir dir;
  struct Device {
    std::string name;  // the printer's device text
    int reader = -1;   // the other end, non-blocking
  };
  std::vector<Device> devices;
  int pty_master = -1;
  int pty_slave = -1;
  ASSERT_EQ(::openpty(&pty_master, &pty_slave, nullptr, nullptr, nullptr), 0);
  termios raw{};
  ASSERT_EQ(::tcgetattr(pty_slave, &raw), 0);
  ::cfmakeraw(&raw);  // the line ends as sent
  ASSERT_EQ(::tcsetattr(pty_slave, TCSANOW, &raw), 0);
  ::fcntl(pty_master, F_SETFL, O_NONBLOCK);
  devices.push_back({::ttyname(pty_slave), pty_master});
  const std::string fifo = dir / "PRINTER.FIFO";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  devices.push_back({fifo, ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK)});
  ASSERT_GE(devices.back().reader, 0);

  for (const Device& d : devices) {
    TrapFixture f;
    SystemPrinterOpener run;
    Printer p(run, f.trap, d.name, kChequePrinterWidth);
    p.HoldOutput(true);
    p.Open();
    for (const std::string line : {"STUB LINE 1", "STUB LINE 2", "CHEQUE"}) {
      // The line is there before the next one is printed.
      p.PrintLine(line);
      EXPECT_EQ(ReadSent(d.reader, line.size() + 2), line + "\r\n") << d.name;
    }
    p.FormFeed();
    EXPECT_EQ(ReadSent(d.reader, 1), "\f") << d.name;
    p.Close();
    EXPECT_TRUE(f.keys.seen.empty()) << d.name;
  }
  for (const Device& d : devices) ::close(d.reader);
  ::close(pty_slave);
}

}  // namespace
}  // namespace payroll
