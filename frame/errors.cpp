#include "frame/errors.h"

#include <cerrno>
#include <new>
#include <ostream>

#include "frame/keys.h"
#include "frame/screen.h"

namespace payroll {

int ErrorNumberFor(int errnum, IoKind kind) {
  if (kind == IoKind::kPrinter) {
    switch (errnum) {
      case EAGAIN:
#if EWOULDBLOCK != EAGAIN
      case EWOULDBLOCK:
#endif
      case ETIMEDOUT:
        return err::kDeviceTimeout;
      case EPIPE:
      case ENXIO:
      case ENODEV:
      case EBUSY:
      case ECONNRESET:
        return err::kDeviceFault;
      default:
        return err::kDeviceIo;
    }
  }
  switch (errnum) {
    case ENOENT:
      return kind == IoKind::kWrite ? err::kPathNotFound : err::kFileNotFound;
    case ENOTDIR:
      return err::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return err::kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return err::kDiskFull;
    case EEXIST:
      return err::kFileExists;
    case EMFILE:
    case ENFILE:
      return err::kTooManyFiles;
    case ENAMETOOLONG:
    case EINVAL:
      return err::kBadFileName;
    case EIO:
      return err::kDiskMedia;
    default:
      return err::kPathFileAccess;
  }
}

void ErrorTrap::Report(int number) {
  if (number == 0) return;
  last_error_ = number;
  if (IsSilent(number)) return;
  if (IsPrinterFault(number)) {
    PrinterPrompt();
    return;
  }
  Fatal(number);
}

void ErrorTrap::Report(const PayrollError& e) {
  last_message_ = e.what();
  Report(e.code() == 0 ? err::kInternal : e.code());
}

void ErrorTrap::PrinterPrompt() {
  ++printer_prompts_;
  // Put back afterwards where the program was writing, and how.
  const int row = screen_.row();
  const int column = screen_.column();
  const int fg = screen_.foreground();
  const int bg = screen_.background();
  const bool cursor = screen_.cursor_visible();

  UseHighlight(screen_, colors_, true);
  ShowCentred(screen_, 4, "Printer is off-line, please correct and press any key to continue.");
  screen_.Beep();
  UseNormal(screen_, colors_);
  keys_.ReadKey();  // the end of the keys ends the run here (EndOfInput)
  ShowCentred(screen_, 4, std::string(78, ' '));

  screen_.SetColor(fg, bg);
  screen_.Locate(row, column);
  screen_.ShowCursor(cursor);
}

void ErrorTrap::Fatal(int number) {
  last_error_ = number;
  ShowCentred(screen_, 2,
              "*** FATAL ERROR " + std::to_string(number) + " OCCURRED - CALL SUPPORT ***");
  try {
    keys_.ReadKey();
  } catch (const EndOfInput&) {
    // The message is shown; the stop is the same without the key.
  }
  throw FatalStop(number);
}

bool ErrorTrap::Try(const std::function<void()>& op) {
  try {
    op();
    return true;
  } catch (const PayrollError& e) {
    Report(e);
    return false;
  }
}

int RunProgram(std::string_view program, ErrorTrap& trap, std::ostream& err,
               const std::function<int()>& body) {
  auto fatal = [&](int number, std::string_view why) {
    err << program << ": " << why << "\n";
    try {
      trap.Fatal(number);
    } catch (const FatalStop&) {
    }
    err << program << ": stopped by fatal error " << number << "\n";
    return kExitFatal;
  };
  try {
    return body();
  } catch (const FatalStop& stop) {
    err << program << ": stopped by fatal error " << stop.number();
    if (!trap.last_message().empty()) err << " (" << trap.last_message() << ")";
    err << "\n";
    return kExitFatal;
  } catch (const EndOfInput& e) {
    err << program << ": " << e.what() << "; the run is stopped and stores nothing more\n";
    return kExitEndOfInput;
  } catch (const PayrollError& e) {
    return fatal(e.code() == 0 ? err::kInternal : e.code(), e.what());
  } catch (const std::bad_alloc&) {
    return fatal(err::kOutOfMemory, "out of memory");
  } catch (const std::exception& e) {
    return fatal(err::kInternal, e.what());
  }
}

}  // namespace payroll
