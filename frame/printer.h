// Printer channels: the report printer (140 columns) and the cheque printer
// (90 columns), opened from the device text of the common block.
//
// The device text chooses the device by its first three characters:
//   "LPT"  a parallel port: LPT1 is /dev/lp0, LPT2 /dev/lp1, ...
//   "COM"  a serial port:   COM1 is /dev/ttyS0, COM2 /dev/ttyS1, ...; the
//          settings after the colon (baud, parity, data bits, stop bits) are
//          set on the port, and "CS,LF" is added to the text as always:
//          hardware flow control, and a line feed after every carriage return,
//          which the CR LF line end already gives.
//   other  an output file of that name, relative to the current directory.
//          The first opening in a program run empties it, every later one in
//          the same run adds to it, so that reports printed one after the
//          other all stay in the file.
// The column width of a port meant only an automatic line break at 140 (90)
// columns; no report line is that long, so none is inserted.
//
// Every write to the device is checked; a failure goes to the error trap,
// which shows the off-line prompt, and the output tells its caller that it
// did not go out (it is lost unless the caller sends it again). A line ends
// with CR LF; a form feed is character 12 with no line end.
//
// A program may let a printer that is a file hold its output and write it
// in large pieces (Printer::HoldOutput): a line a write costs more than the
// rest of a payroll run. A port, a pipe, a terminal or any other device is
// never held: a printer takes every line as it comes.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace payroll {

class ErrorTrap;

inline constexpr int kReportPrinterWidth = 140;
inline constexpr int kChequePrinterWidth = 90;

enum class PrinterKind { kParallel, kSerial, kFile };

struct SerialSettings {
  int baud = 0;         // 0: leave the port's speed as it is
  char parity = 0;      // 'N', 'E', 'O'; 0: leave as it is
  int data_bits = 0;    // 5 to 8; 0: leave as it is
  int stop_bits = 0;    // 1 or 2; 0: leave as it is
  bool clear_to_send = false;
  bool line_feed = false;
};

struct PrinterTarget {
  PrinterKind kind = PrinterKind::kFile;
  std::string device_text;  // as in the common block
  std::string open_name;    // the device text as opened ("COM1:1200,N,8,1,CS,LF")
  std::string path;         // what is opened here
  int width = 0;            // 140 or 90 for the ports, 0 for a file
  SerialSettings serial;
};

PrinterTarget ResolvePrinter(std::string_view device_text, int width);

// An opened device. Write sends all of bytes and returns 0, or the errno of
// the failure.
class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  virtual int Write(std::string_view bytes) = 0;
  // A regular file, whose output nobody waits for line by line.
  virtual bool IsFile() const { return false; }
  // Sends bytes as Write does and returns how many went out; `error` is 0
  // when all of them did, or the errno of the failure after the rest.
  virtual std::size_t WriteCounted(std::string_view bytes, int& error) {
    error = Write(bytes);
    return error == 0 ? bytes.size() : 0;
  }
};

// Opens devices. On failure returns null and sets error_number to the error
// number of the run (printer.cpp: a missing device is 68, a device that does
// not answer a printer fault, a file that cannot be created 76, 70, ...).
class PrinterOpener {
 public:
  virtual ~PrinterOpener() = default;
  virtual std::unique_ptr<PrinterDevice> Open(const PrinterTarget& target, int& error_number) = 0;
};

// The machine's devices and files. One per program run, shared by all its
// channels: it remembers which files it has emptied.
class SystemPrinterOpener : public PrinterOpener {
 public:
  SystemPrinterOpener();
  std::unique_ptr<PrinterDevice> Open(const PrinterTarget& target, int& error_number) override;

 private:
  std::set<std::pair<dev_t, ino_t>> emptied_;
};

// The lines of one report entry or one form, made one after the other in
// one buffer: no line needs a string of its own, and a buffer used again
// keeps its room from one entry to the next. The lines are all made before
// the first is printed, so that an entry whose lines cannot be made prints
// nothing.
class LineBlock {
 public:
  // Room for the lines of a form or of a report entry from the start.
  LineBlock() {
    text_.reserve(4096);
    ends_.reserve(48);
  }

  void Clear() {
    text_.clear();
    ends_.clear();
  }

  // The line being made is what text() holds after the last line ended:
  // text appended to it goes on that line.
  std::string& text() { return text_; }
  void EndLine() { ends_.push_back(text_.size()); }
  void Add(std::string_view line) {
    text_ += line;
    EndLine();
  }
  void AddEmpty(std::size_t count = 1) {
    for (std::size_t k = 0; k < count; ++k) EndLine();
  }

  std::size_t size() const { return ends_.size(); }
  std::string_view operator[](std::size_t k) const {
    const std::size_t begin = k == 0 ? 0 : ends_[k - 1];
    return std::string_view(text_).substr(begin, ends_[k] - begin);
  }
  std::vector<std::string> Strings() const {
    std::vector<std::string> lines;
    lines.reserve(size());
    for (std::size_t k = 0; k < size(); ++k) lines.emplace_back((*this)[k]);
    return lines;
  }


 private:
  std::string text_;
  std::vector<std::size_t> ends_;
};

// One printer channel of a program.
class Printer {
 public:
  Printer(PrinterOpener& opener, ErrorTrap& trap, std::string_view device_text, int width);
  // What is still held goes out, as far as the device takes it (no prompt
  // any more).
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Opens (or reopens) the channel. A failure goes to the trap. A port that
  // is there but does not answer counts as off line: the prompt is shown and
  // every later output tries to open it again.
  void Open();
  // Sends what is held (Flush), then closes.
  void Close();
  bool is_open() const { return device_ != nullptr; }

  // With `hold`, output to a file (PrinterDevice::IsFile) waits in memory
  // and goes out in large pieces: when enough has come together, at Flush
  // and at Close. Every other device takes each output as it comes. The
  // program must Flush wherever the order of what the operator sees
  // depends on it: before a key is awaited (FlushBeforeKeys, keys.h), which
  // also covers the off-line prompt and the fatal stop, and before it
  // chains. A kill loses what is held.
  void HoldOutput(bool hold) { hold_ = hold; }
  // Called before any output goes to the device, held or not: what must be
  // on record before the paper shows it (the number a cheque form took). A
  // failure it throws stops the output: what was held is dropped, never
  // printed, and the failure goes on to the caller.
  void BeforeOutput(std::function<void()> before) { before_output_ = std::move(before); }
  // Sends what is held. A write that fails brings up the off-line prompt
  // as for the output it failed in: the outputs before it went out, it is
  // lost (a probe is sent again) and after the key the rest goes on; Esc
  // stops the program and the rest is never printed.
  void Flush();

  // Blanks put before report lines (payrun: ReportMargin; taxforms: none).
  void set_margin(std::string margin) { margin_ = std::move(margin); }
  const std::string& margin() const { return margin_; }
  const PrinterTarget& target() const { return target_; }

  // Each output returns whether it went out. When it did not, the printer
  // was off line: the operator has seen the off-line prompt and pressed a
  // key, and the output is lost; a caller that must have it whole sends it
  // again. Every other failure stops the program through the trap.
  //
  // Text with no line end (pitch strings, the probe's two 0 characters).
  bool Print(std::string_view text);
  // The margin, the text and CR LF. A line that is empty or holds only
  // control characters (bytes below 32) gets no margin.
  bool PrintLine(std::string_view text = {});
  // The text and CR LF, never a margin.
  bool PrintLineNoMargin(std::string_view text = {});
  // Every line of `lines` as PrintLine or PrintLineNoMargin prints it, each
  // an output of its own.
  void PrintLines(const LineBlock& lines);
  void PrintLinesNoMargin(const LineBlock& lines);
  // Character 12, no line end.
  bool FormFeed();
  // Sends two characters 0 until the printer takes them: printing starts
  // only when the printer accepts output.
  void Probe();
  // Sends an empty line (CR LF) until the printer takes it.
  void ProbeLine();

 private:
  // One output as held: where it ends in held_, and whether it is sent
  // again until it goes out (a probe).
  struct HeldOutput {
    std::size_t end = 0;
    bool until_out = false;
  };

  // `until_out`: the caller repeats the output until it goes out.
  bool Send(std::string_view bytes, bool until_out = false);
  // Sends margin, text and CR LF as one output.
  bool SendLine(std::string_view margin, std::string_view text);
  // The margin PrintLine puts before text.
  std::string_view MarginFor(std::string_view text) const;
  // Notes the output just added to held_ as one output and writes what is
  // held once there is enough of it. Holds() must be true.
  bool Hold(bool until_out);
  bool Holds() const { return hold_ && device_ && device_->IsFile(); }
  void ReportWriteFailure(int error);
  std::string Named() const;  // for messages: the printer "REPORT.TXT"

  PrinterOpener& opener_;
  ErrorTrap& trap_;
  PrinterTarget target_;
  std::string margin_;
  std::unique_ptr<PrinterDevice> device_;
  bool offline_ = false;  // opened, but the port did not answer yet
  bool hold_ = false;
  bool flushing_ = false;
  std::function<void()> before_output_;
  std::string held_;
  std::vector<HeldOutput> held_outputs_;
};

// The blanks before a report line centred on the 132-column page:
// 67 - length/2 (a half goes to the left, as on the screen), none for a
// line of 134 characters or more.
int CentredBlanks(std::size_t length);

}  // namespace payroll
