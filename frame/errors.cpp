#include "frame/errors.h"

#include <cerrno>
#include <new>
#include <ostream>
#include <vector>

#include "frame/interrupt.h"
#include "frame/keys.h"
#include "frame/screen.h"
#include "frame/text.h"

namespace payroll {

int ErrorNumberFor(int errnum, IoKind kind) {
  if (kind == IoKind::kPrinter) {
    switch (errnum) {
      case EAGAIN:
#if EWOULDBLOCK != EAGAIN
      // Where both names have one value, a second label would be a duplicate case and not compile.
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

void ErrorTrap::Report(int number, std::string_view why) {
  if (number == 0 || IsSilent(number)) return;
  if (IsPrinterFault(number)) {
    PrinterPrompt(number, why);
    return;
  }
  Fatal(number, why);
}

void ErrorTrap::PrinterPrompt(int number, std::string_view why) {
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
  ShowCentred(screen_, 5, kPrinterStopHint);
  const std::string key = keys_.ReadKey();  // the end of the keys ends the run here (EndOfInput)
  // The messages are 66 and 62 characters long, so 78 centred blanks cover both.
  ShowCentred(screen_, 4, std::string(78, ' '));
  ShowCentred(screen_, 5, std::string(78, ' '));
  // Fatal does not return, so the colours and cursor saved above are put back only after another
  // key.
  if (key == keys::kEscape) {
    Fatal(number, std::string(why.empty() ? "the printer is off line" : why) +
                      "; stopped with Esc at the off-line prompt");
  }

  screen_.SetColor(fg, bg);
  screen_.Locate(row, column);
  screen_.ShowCursor(cursor);
}

// The reason under the fatal line: rows 3 to 6 at most, each blanked and
// the text centred on it; the whole of it goes to the log.
void ErrorTrap::ShowReason(std::string_view why) {
  constexpr int kFirstRow = 3;
  constexpr std::size_t kMostRows = 4;
  std::vector<std::string> lines = WrapText(why, 78);
  if (lines.size() > kMostRows) {
    lines.resize(kMostRows);
    std::string& last = lines.back();
    // 75 characters and three dots fill the 78 columns. A shorter line loses nothing: one of 40
    // becomes 43.
    last = last.substr(0, 75) + "...";
  }
  int row = kFirstRow;
  for (const std::string& line : lines) {
    // The row is blanked across its full width first, since a short centred line would leave older
    // text standing at both ends.
    screen_.Locate(row, 1);
    screen_.Print(std::string(Screen::kColumns, ' '));
    ShowCentred(screen_, row++, line);
  }
}

void ErrorTrap::Fatal(int number, std::string_view why) {
  // The program stops here: a Ctrl-C from now on says so.
  EndInterruptHold();
  std::string reason(why);
  ShowCentred(screen_, 2,
              "*** FATAL ERROR " + std::to_string(number) + " OCCURRED - CALL SUPPORT ***");
  ShowReason(reason);
  try {
    keys_.ReadKey();
  } catch (const EndOfInput&) {
    // The message is shown; the stop is the same without the key.
  } catch (const PayrollError&) {
    // What the program sends out before a key (FlushBeforeKeys) failed in
    // its turn: the stop is this one all the same.
  }
  throw FatalStop(number, std::move(reason));
}

int RunProgram(std::string_view program, ErrorTrap& trap, std::ostream& err,
               const std::function<int()>& body) {
  // Used from inside the handlers below. A throw there is not caught by the handlers beside it, so
  // the FatalStop is caught here and becomes the exit status. The reason goes to err before the
  // trap waits for a key.
  auto fatal = [&](int number, std::string_view why) {
    err << program << ": " << why << "\n";
    try {
      trap.Fatal(number, why);
    } catch (const FatalStop&) {
    }
    err << program << ": stopped by fatal error " << number << "\n";
    return kExitFatal;
  };
  try {
    return body();
  } catch (const FatalStop& stop) {
    err << program << ": stopped by fatal error " << stop.number();
    if (!stop.reason().empty()) err << " (" << stop.reason() << ")";
    err << "\n";
    return kExitFatal;
  } catch (const EndOfInput& e) {
    err << program << ": " << e.what() << "; the run is stopped and stores nothing more\n";
    return kExitEndOfInput;
  } catch (const PayrollError& e) {
    // PayrollError derives from std::exception, so its handler must stand before the general one
    // or its code would be lost. Code 0 means no error elsewhere, so it is reported as 51.
    return fatal(e.code() == 0 ? err::kInternal : e.code(), e.what());
  } catch (const std::bad_alloc&) {
    return fatal(err::kOutOfMemory, "out of memory");
  } catch (const std::exception& e) {
    return fatal(err::kInternal, e.what());
  }
}

}  // namespace payroll
