#include "frame/printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "frame/errors.h"
#include "frame/text.h"

namespace payroll {

namespace {

// The port number after "LPT" or "COM": "LPT2:" is 2; none (or 0) is 1.
int PortNumber(std::string_view text) {
  int n = 0;
  for (std::size_t i = 3; i < text.size() && text[i] >= '0' && text[i] <= '9' && n < 100; ++i) {
    n = n * 10 + (text[i] - '0');
  }
  return n < 1 ? 1 : n;
}

std::vector<std::string> SplitCommas(std::string_view text) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (c == ',') {
      parts.push_back(part);
      part.clear();
    } else if (c != ' ') {
      part += c;
    }
  }
  parts.push_back(part);
  return parts;
}

int Digits(const std::string& s) {
  if (s.empty() || s.size() > 6) return 0;
  int n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

// "COM1:1200,N,8,1,CS,LF": speed, parity, data bits, stop bits, options.
SerialSettings ParseSerial(std::string_view open_name) {
  SerialSettings s;
  const auto colon = open_name.find(':');
  if (colon == std::string_view::npos) return s;
  const auto parts = SplitCommas(open_name.substr(colon + 1));
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    if (i == 0) {
      s.baud = Digits(p);
    } else if (i == 1) {
      if (p == "N" || p == "E" || p == "O") s.parity = p[0];
    } else if (i == 2) {
      const int d = Digits(p);
      if (d >= 5 && d <= 8) s.data_bits = d;
    } else if (i == 3) {
      const int b = Digits(p);
      if (b == 1 || b == 2) s.stop_bits = b;
    } else if (p.rfind("CS", 0) == 0) {
      s.clear_to_send = true;
    } else if (p == "LF") {
      s.line_feed = true;
    }
  }
  return s;
}

class FdDevice : public PrinterDevice {
 public:
  explicit FdDevice(int fd) : fd_(fd) {
    struct stat st;
    file_ = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
  }
  ~FdDevice() override { ::close(fd_); }
  FdDevice(const FdDevice&) = delete;
  FdDevice& operator=(const FdDevice&) = delete;

  int Write(std::string_view bytes) override {
    int error = 0;
    WriteCounted(bytes, error);
    return error;
  }

  std::size_t WriteCounted(std::string_view bytes, int& error) override {
    std::size_t done = 0;
    error = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        error = errno;
        break;
      }
      if (n == 0) {
        error = EIO;
        break;
      }
      done += static_cast<std::size_t>(n);
    }
    return done;
  }

  bool IsFile() const override { return file_; }

 private:
  int fd_;
  bool file_ = false;
};

// Held output goes out when this much has come together.
constexpr std::size_t kHeldLimit = 64 * 1024;

speed_t Speed(int baud) {
  switch (baud) {
    case 110: return B110;
    case 150: return B150;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    default: return B0;
  }
}

void ConfigureSerial(int fd, const SerialSettings& s) {
  termios tio;
  if (::tcgetattr(fd, &tio) != 0) return;  // not a port after all: send as it is
  cfmakeraw(&tio);
  if (const speed_t sp = Speed(s.baud); sp != B0) {
    cfsetospeed(&tio, sp);
    cfsetispeed(&tio, sp);
  }
  if (s.parity == 'N') tio.c_cflag &= ~static_cast<tcflag_t>(PARENB);
  if (s.parity == 'E') tio.c_cflag = (tio.c_cflag | PARENB) & ~static_cast<tcflag_t>(PARODD);
  if (s.parity == 'O') tio.c_cflag |= PARENB | PARODD;
  if (s.data_bits != 0) {
    static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    tio.c_cflag = (tio.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | kSizes[s.data_bits - 5];
  }
  if (s.stop_bits == 2) tio.c_cflag |= CSTOPB;
  if (s.stop_bits == 1) tio.c_cflag &= ~static_cast<tcflag_t>(CSTOPB);
  if (s.clear_to_send) {
    tio.c_cflag |= CRTSCTS;
  } else {
    tio.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
  }
  tio.c_cflag |= CLOCAL;
  ::tcsetattr(fd, TCSANOW, &tio);
}

// A port that could not be opened: missing on this machine (68, fatal),
// not ours to use (70), or there but not answering (a printer fault, so the
// operator gets the off-line prompt and the next output tries again).
int PortOpenError(int e) {
  switch (e) {
    case ENOENT:
    case ENOTDIR:
      return err::kDeviceUnavailable;
    case EACCES:
    case EPERM:
      return err::kPermissionDenied;
    case ENXIO:
    case ENODEV:
    case EIO:
    case EBUSY:
    case EAGAIN:
    case ETIMEDOUT:
    case ENOSPC:
      return ErrorNumberFor(e, IoKind::kPrinter);
    default:
      return err::kDeviceUnavailable;
  }
}

}  // namespace

PrinterTarget ResolvePrinter(std::string_view device_text, int width) {
  PrinterTarget t;
  t.device_text = std::string(device_text);
  // Trailing blanks of a fixed-width field are no part of a device name.
  std::string_view text = device_text;
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  const std::string_view prefix = text.substr(0, 3);
  if (prefix == "COM") {
    t.kind = PrinterKind::kSerial;
    t.open_name = std::string(text);
    if (!t.open_name.empty() && t.open_name.back() != ',' && t.open_name.back() != ':') {
      t.open_name += ',';
    }
    t.open_name += "CS,LF";
    t.path = "/dev/ttyS" + std::to_string(PortNumber(text) - 1);
    t.width = width;
    t.serial = ParseSerial(t.open_name);
  } else if (prefix == "LPT") {
    t.kind = PrinterKind::kParallel;
    t.open_name = std::string(text);
    t.path = "/dev/lp" + std::to_string(PortNumber(text) - 1);
    t.width = width;
  } else {
    t.kind = PrinterKind::kFile;
    t.open_name = std::string(text);
    t.path = std::string(text);
  }
  return t;
}

SystemPrinterOpener::SystemPrinterOpener() {
  // A printer behind a pipe that went away must give a printer fault (EPIPE),
  // not end the run by a signal.
  std::signal(SIGPIPE, SIG_IGN);
}

std::unique_ptr<PrinterDevice> SystemPrinterOpener::Open(const PrinterTarget& target,
                                                         int& error_number) {
  error_number = 0;
  if (target.path.empty()) {
    error_number = err::kBadFileName;
    return nullptr;
  }
  if (target.kind == PrinterKind::kFile) {
    const int fd = ::open(target.path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) {
      error_number = ErrorNumberFor(errno, IoKind::kWrite);
      return nullptr;
    }
    auto device = std::make_unique<FdDevice>(fd);
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      const std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
      if (emptied_.count(id) == 0) {
        if (::ftruncate(fd, 0) != 0) {
          error_number = ErrorNumberFor(errno, IoKind::kWrite);
          return nullptr;
        }
        emptied_.insert(id);
      }
    }
    return device;
  }
  int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
  if (target.kind == PrinterKind::kSerial) flags |= O_NONBLOCK;  // do not wait for a carrier
  const int fd = ::open(target.path.c_str(), flags);
  if (fd < 0) {
    error_number = PortOpenError(errno);
    return nullptr;
  }
  if (target.kind == PrinterKind::kSerial) {
    ConfigureSerial(fd, target.serial);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  }
  return std::make_unique<FdDevice>(fd);
}

Printer::Printer(PrinterOpener& opener, ErrorTrap& trap, std::string_view device_text, int width)
    : opener_(opener), trap_(trap), target_(ResolvePrinter(device_text, width)) {}

Printer::~Printer() {
  // Only left when the program did not close the printer: no prompt can be
  // shown here any more, and what must come before the output may not be
  // done any more either.
  if (device_ && !held_.empty() && !before_output_) device_->Write(held_);
}

std::string Printer::Named() const { return "the printer " + QuoteExcerpt(target_.device_text, 100); }

void Printer::Open() {
  Close();
  int e = 0;
  device_ = opener_.Open(target_, e);
  if (!device_) {
    if (e == 0) e = err::kInternal;
    offline_ = ErrorTrap::IsPrinterFault(e);
    trap_.Report(e, Named() + " cannot be opened");
  }
}

void Printer::Close() {
  Flush();
  device_.reset();
  offline_ = false;
  held_.clear();
  held_outputs_.clear();
}

void Printer::ReportWriteFailure(int error) {
  trap_.Report(ErrorNumberFor(error, IoKind::kPrinter),
               Named() + " takes no output: " + std::strerror(error));
}

void Printer::Flush() {
  // The off-line prompt reads a key, before which every printer flushes:
  // this one is already at it.
  if (flushing_ || held_.empty() || !device_) return;
  flushing_ = true;
  struct Done {
    Printer& p;
    ~Done() { p.flushing_ = false; }
  } done{*this};
  if (before_output_) {
    try {
      before_output_();
    } catch (...) {
      held_.clear();
      held_outputs_.clear();
      throw;
    }
  }
  while (!held_.empty()) {
    int error = 0;
    const std::size_t sent = device_->WriteCounted(held_, error);
    if (error == 0) break;
    // The output the failure happened in, as if it had been written by
    // itself: what went before it is out, it is lost (or, a probe, sent
    // again whole), and the rest waits for the operator's key.
    std::size_t k = 0;
    while (held_outputs_[k].end <= sent) ++k;
    const std::size_t start = k == 0 ? 0 : held_outputs_[k - 1].end;
    const std::size_t resume = held_outputs_[k].until_out ? start : held_outputs_[k].end;
    std::vector<HeldOutput> rest_outputs(held_outputs_.begin() + static_cast<long>(k) +
                                             (held_outputs_[k].until_out ? 0 : 1),
                                         held_outputs_.end());
    for (HeldOutput& o : rest_outputs) o.end -= resume;
    std::string rest = held_.substr(resume);
    // Esc at the prompt stops the program: the rest is then never printed.
    held_.clear();
    held_outputs_.clear();
    ReportWriteFailure(error);
    held_ = std::move(rest);
    held_outputs_ = std::move(rest_outputs);
  }
  held_.clear();
  held_outputs_.clear();
}

bool Printer::Hold(bool until_out) {
  held_outputs_.push_back({held_.size(), until_out});
  if (held_.size() >= kHeldLimit) Flush();
  return true;
}

bool Printer::SendLine(std::string_view margin, std::string_view text) {
  if (Holds()) {
    if (held_.capacity() < kHeldLimit) held_.reserve(kHeldLimit + 1024);
    // Most lines have no margin (and many no text): only what there is goes
    // in.
    if (!margin.empty()) held_ += margin;
    if (!text.empty()) held_ += text;
    held_ += "\r\n";
    return Hold(false);
  }
  std::string line;
  line.reserve(margin.size() + text.size() + 2);
  line += margin;
  line += text;
  line += "\r\n";
  return Send(line);
}

bool Printer::Send(std::string_view bytes, bool until_out) {
  if (Holds()) {
    held_ += bytes;
    return Hold(until_out);
  }
  if (!device_) {
    if (!offline_) {
      // Output to a channel that was never opened, or whose opening failed.
      trap_.Fatal(err::kBadFileNumber, "output to " + Named() + ", which is not open");
    }
    int e = 0;
    device_ = opener_.Open(target_, e);
    if (!device_) {
      if (e == 0) e = err::kInternal;
      // Still off line: the prompt again. A port that now refuses us stops
      // the program with its own error.
      if (!ErrorTrap::IsPrinterFault(e)) trap_.Fatal(e, Named() + " cannot be opened");
      trap_.Report(e, Named() + " cannot be opened");
      return false;
    }
    offline_ = false;
  }
  if (before_output_) before_output_();
  if (const int e = device_->Write(bytes); e != 0) {
    ReportWriteFailure(e);
    return false;
  }
  return true;
}

bool Printer::Print(std::string_view text) { return Send(text); }

std::string_view Printer::MarginFor(std::string_view text) const {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 32) return margin_;
  return {};
}

bool Printer::PrintLine(std::string_view text) { return SendLine(MarginFor(text), text); }

bool Printer::PrintLineNoMargin(std::string_view text) { return SendLine({}, text); }

void Printer::PrintLines(const LineBlock& lines) {
  for (std::size_t k = 0; k < lines.size(); ++k) SendLine(MarginFor(lines[k]), lines[k]);
}

void Printer::PrintLinesNoMargin(const LineBlock& lines) {
  for (std::size_t k = 0; k < lines.size(); ++k) SendLine({}, lines[k]);
}

bool Printer::FormFeed() { return Send("\f"); }

void Printer::Probe() {
  while (!Send(std::string_view("\0\0", 2), true)) {
  }
}

void Printer::ProbeLine() {
  while (!Send("\r\n", true)) {
  }
}

int CentredBlanks(std::size_t length) {
  if (length >= 134) return 0;
  return 67 - static_cast<int>((length + 1) / 2);
}

}  // namespace payroll
