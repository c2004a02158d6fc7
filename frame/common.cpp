#include "frame/common.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "frame/dates.h"
#include "frame/fd_io.h"
#include "frame/numbers.h"
#include "frame/replace_file.h"
#include "frame/text.h"

namespace payroll {

namespace {

using B = CommonBlock;

// Exactly one of the two member pointers is set; a null text pointer is what marks a number
// elsewhere in this code.
constexpr CommonMember Text(std::string_view name, std::string B::*m) { return {name, m, nullptr}; }
constexpr CommonMember Number(std::string_view name, double B::*m) { return {name, nullptr, m}; }

// A row here makes its member compulsory in ParseHandOver. The order matters too: members without
// a line of their own are appended in it, and AccountNumber must stay first because the parser
// takes its line from seen[0].
const CommonMember kMembers[] = {
    Text("AccountNumber", &B::AccountNumber),
    Text("CompanyName", &B::CompanyName),
    Text("FederalId", &B::FederalId),
    Text("StateId", &B::StateId),
    Number("SuiRate", &B::SuiRate),
    Number("TrainingTaxRate", &B::TrainingTaxRate),
    Text("PayCycle", &B::PayCycle),
    Text("CompanyAddress1", &B::CompanyAddress1),
    Text("CompanyAddress2", &B::CompanyAddress2),
    Text("CompanyAddress3", &B::CompanyAddress3),
    Text("CompanyPhone", &B::CompanyPhone),
    Number("ReportSelector", &B::ReportSelector),
    Number("MinimumFee", &B::MinimumFee),
    Number("FeePerCheque", &B::FeePerCheque),
    Text("PayDate", &B::PayDate),
    Text("PeriodEndingDate", &B::PeriodEndingDate),
    Text("NormalPitch", &B::NormalPitch),
    Text("CompressedPitch", &B::CompressedPitch),
    Text("ReportMargin", &B::ReportMargin),
    Text("ProgramPath", &B::ProgramPath),
    Text("DataPath", &B::DataPath),
    Text("ColourFlag", &B::ColourFlag),
    Text("ReportPrinterDevice", &B::ReportPrinterDevice),
    Text("ChequePrinterDevice", &B::ChequePrinterDevice),
    Text("DeductionName1", &B::DeductionName1),
    Text("DeductionName2", &B::DeductionName2),
    Text("DeductionName3", &B::DeductionName3),
    Text("DeductionName4", &B::DeductionName4),
    Text("ChequeStock", &B::ChequeStock),
    Text("ChequeNumber", &B::ChequeNumber),
};

std::string Where(const std::string& file, int line, const std::string& member) {
  std::string w = "hand-over file " + QuoteText(file);
  if (line > 0) w += ", line " + std::to_string(line);
  if (!member.empty()) w += ", member " + member;
  return w;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Why the account number cannot be the stem of the company file names, or
// nothing when it can.
std::string AccountNumberFault(std::string_view account) {
  // Each result is the rest of a sentence that the callers begin with the quoted number; an empty
  // result means no fault.
  if (account.empty()) return "is empty";
  if (account.find_first_of("/\\") != std::string_view::npos) return "holds a path separator";
  if (account.find("..") != std::string_view::npos) return "holds \"..\"";
  // Taken as unsigned, so that bytes from 128 up do not count as negative and fall under 32.
  for (unsigned char c : account)
    if (c < 32 || c == 127) return "holds a control character";
  return {};
}

constexpr std::string_view kAccountRule = "; it must name a file in the data directory";

// A period that ended more than a year (a leap year's days) before its pay
// date is a date typed wrong, not a late payroll.
constexpr long kMostDaysPaidLater = 366;

bool IsBlankLine(std::string_view line) {
  for (char c : line)
    if (c != ' ' && c != '\t') return false;
  return true;
}

// The rates are fractions of wages: 0.034 for 3.4 %. A rate of 1 or more
// (3.4 typed for 3.4 %) or below 0 would post nonsense to every ledger.
bool IsRateMember(std::string_view name) { return name == "SuiRate" || name == "TrainingTaxRate"; }

// The text of a quoted value; an empty optional text in `problem` means it
// was fine.
std::string Unquote(std::string_view v, std::string& problem) {
  // The length test catches a lone double quote, which is first and last character at once; it is
  // reported as a missing closing quote.
  if (v.size() < 2 || v.front() != '"' || v.back() != '"') {
    problem = v.empty() || v.front() != '"' ? "a text value must stand in double quotes"
                                            : "the closing double quote is missing";
    return {};
  }
  std::string out;
  const std::string_view inner = v.substr(1, v.size() - 2);
  for (std::size_t i = 0; i < inner.size(); ++i) {
    const char c = inner[i];
    if (c == '"') {
      problem = "a double quote inside the text must be written \\\"";
      return {};
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (i + 1 >= inner.size()) {
      problem = "the closing double quote is missing";  // its quote was escaped
      return {};
    }
    const char e = inner[++i];
    if (e == '\\' || e == '"') {
      out += e;
    } else if (e == 'x' && i + 2 < inner.size() && HexDigit(inner[i + 1]) >= 0 &&
               HexDigit(inner[i + 2]) >= 0) {
      // For \x41 this is 4 * 16 + 1 = 65, the letter A. The bounds test above keeps both digits
      // inside the quotes.
      out += static_cast<char>(HexDigit(inner[i + 1]) * 16 + HexDigit(inner[i + 2]));
      i += 2;
    } else if (e == 'x') {
      problem = "\\x must be followed by two hexadecimal digits";
      return {};
    } else {
      problem = std::string("unknown escape \\") + e;
      return {};
    }
  }
  return out;
}

// The inverse of Unquote. A line feed inside a value becomes \x0A, since a raw one would end the
// line and break the next read; bytes from 127 up are escaped as well, so values are written in
// printable ASCII.
std::string EscapeText(std::string_view s) {
  std::string q = "\"";
  for (unsigned char c : s) {
    if (c == '\\') {
      q += "\\\\";
    } else if (c == '"') {
      q += "\\\"";
    } else if (c < 32 || c >= 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      q += hex;
    } else {
      q += static_cast<char>(c);
    }
  }
  return q + "\"";
}

std::string NumberText(double v) {
  char buf[400];
  // Without a precision, to_chars gives the shortest digits that read back as the same double, so
  // 0.034 stays 0.034; the fixed format rules out an exponent. The buffer has room for the 309
  // digits of the largest double.
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  if (r.ec != std::errc()) return "0";
  return std::string(buf, r.ptr);
}

std::string ValueText(const CommonBlock& b, const CommonMember& m) {
  return m.text ? EscapeText(b.*m.text) : NumberText(b.*m.number);
}

// Takes the error number as an argument because errno may change before the message is built. It
// returns the error, and the caller throws it.
PayrollError WriteError(const std::string& path, const char* what, int e) {
  return PayrollError(ErrorNumberFor(e, IoKind::kWrite),
                      "cannot write hand-over file " + QuoteText(path) + ": " + what + ": " +
                          std::strerror(e));
}

}  // namespace

std::span<const CommonMember> CommonMembers() {
  return kMembers;
}

const CommonMember* FindCommonMember(std::string_view name) {
  for (const CommonMember& m : CommonMembers()) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

// The base class is initialised before the members, so Where reads file and member before they are
// moved from.
HandOverError::HandOverError(int code, std::string file, int line, std::string member,
                             const std::string& what)
    : PayrollError(code, Where(file, line, member) + ": " + what),
      file_(std::move(file)),
      line_(line),
      member_(std::move(member)) {}

CommonBlock ParseHandOver(std::string_view content, const std::string& file_name) {
  const auto members = CommonMembers();
  // Holds the line on which each member was found. Lines count from 1, so 0 means not yet seen.
  std::vector<int> seen(members.size(), 0);
  CommonBlock b;
  // It throws, so the code after a call to fail can rely on the condition just tested.
  auto fail = [&](int line, std::string_view member, const std::string& what) {
    throw HandOverError(err::kBadFileData, file_name, line, std::string(member), what);
  };

  int line_no = 0;
  std::size_t pos = 0;
  // lines and line_numbers grow together, and LineOf relies on equal positions in them. A known
  // member is kept with an empty value, because its real value lives in the block and is formatted
  // from there.
  auto keep = [&](std::string_view name, std::string_view value) {
    b.lines.emplace_back(std::string(name), std::string(value));
    b.line_numbers.push_back(line_no);
  };
  while (pos < content.size()) {
    const std::size_t end = content.find('\n', pos);
    // The last line may lack its line feed: the rest of the content is then taken and pos moves to
    // the end, which stops the loop.
    std::string_view line = content.substr(pos, end == std::string_view::npos ? end : end - pos);
    pos = end == std::string_view::npos ? content.size() : end + 1;
    ++line_no;
    // Accepts lines ending in CR LF; the CR would otherwise stand after the closing quote and
    // spoil the value.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (IsBlankLine(line)) continue;

    // The first equals sign divides the line, so a value may contain more of them. One at the very
    // start leaves no name and is refused.
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || eq == 0) {
      fail(line_no, {}, "malformed line " + QuoteExcerpt(line) + ", expected Name=Value");
    }
    const std::string_view name = line.substr(0, eq);
    for (unsigned char c : name) {
      if (c <= 32 || c == 127) {
        fail(line_no, {}, "malformed name " + QuoteExcerpt(name) + ", expected Name=Value");
      }
    }
    const std::string_view value = line.substr(eq + 1);
    const CommonMember* m = FindCommonMember(name);
    if (!m) {
      // An unknown name is no error. Its value is kept raw, quotes and escapes included, and a
      // repeated one is kept each time.
      keep(name, value);
      continue;
    }
    // The pointer difference is the row's index, valid because FindCommonMember returns an address
    // inside this same table.
    const std::size_t k = static_cast<std::size_t>(m - members.data());
    if (seen[k] != 0) {
      fail(line_no, name, "given a second time (first on line " + std::to_string(seen[k]) + ")");
    }
    seen[k] = line_no;
    if (m->text) {
      std::string problem;
      std::string text = Unquote(value, problem);
      if (!problem.empty()) fail(line_no, name, problem + ": " + QuoteExcerpt(value));
      b.*m->text = std::move(text);
    } else {
      const std::optional<double> number = ParseDecimal(value);
      if (!number) fail(line_no, name, QuoteExcerpt(value) + " is not a number");
      // Written as a negated range so that a value which compares false with everything, such as a
      // NaN, would be refused too.
      if (IsRateMember(name) && !(*number >= 0 && *number < 1)) {
        fail(line_no, name,
             QuoteExcerpt(value) + " is not a rate: a rate is a fraction from 0 to below 1 "
                                   "(0.034 for 3.4 %)");
      }
      b.*m->number = *number;
    }
    keep(name, {});
  }

  for (std::size_t k = 0; k < members.size(); ++k) {
    if (seen[k] == 0) fail(0, members[k].name, "missing");
  }
  if (const std::string fault = AccountNumberFault(b.AccountNumber); !fault.empty()) {
    fail(seen[0], "AccountNumber",
         QuoteExcerpt(b.AccountNumber) + " " + fault + std::string(kAccountRule));
  }
  return b;
}

CommonBlock ReadHandOver(const std::string& path) {
  // Read without waiting, so that a FIFO given by mistake is seen for what
  // it is instead of waiting for a writer.
  const FileRead file = ReadRegularFile(path, kHandOverLimit);
  const auto refuse = [&](const std::string& why) {
    return HandOverError(err::kBadFileData, path, 0, {}, why);
  };
  switch (file.outcome) {
    case FileRead::kRead:
      break;
    case FileRead::kFailed:
      throw HandOverError(ErrorNumberFor(file.error, IoKind::kRead), path, 0, {},
                          std::string("cannot be read: ") + std::strerror(file.error));
    case FileRead::kNotRegular:
      throw refuse(S_ISDIR(file.mode) ? std::string("is a directory, not a hand-over file")
                                      : "is " + std::string(FileTypeName(file.mode)) +
                                            ", not a hand-over file");
    case FileRead::kTooLarge:
      throw refuse("is larger than " + std::to_string(kHandOverLimit) +
                   " bytes; a hand-over file is a few lines of text");
  }
  return ParseHandOver(file.bytes, path);
}

// Gives 0 for a member without a line, which Where then leaves out of the message.
int CommonBlock::LineOf(std::string_view member) const {
  for (std::size_t k = 0; k < lines.size() && k < line_numbers.size(); ++k)
    if (lines[k].first == member) return line_numbers[k];
  return 0;
}

void CheckPayRunMembers(const CommonBlock& block, const std::string& file) {
  const std::optional<long> pay = DayNumber(block.PayDate);
  const std::optional<long> period_end = DayNumber(block.PeriodEndingDate);
  // The comparison needs both dates; when either has no day number nothing is checked here.
  if (!pay || !period_end) return;
  auto refuse = [&](const std::string& why) {
    throw HandOverError(err::kBadFileData, file, block.LineOf("PeriodEndingDate"),
                        "PeriodEndingDate", why);
  };
  const std::string dates =
      "the period ending " + block.PeriodEndingDate + " is ";
  if (*period_end > *pay) refuse(dates + "after the pay date " + block.PayDate);
  // A gap of exactly 366 days passes and 367 is refused. The test above has already ruled out a
  // negative gap.
  if (*pay - *period_end > kMostDaysPaidLater)
    refuse(dates + "more than " + std::to_string(kMostDaysPaidLater) + " days before the pay date " +
           block.PayDate);
}

CommonBlock ReadPayRunHandOver(const std::string& path) {
  CommonBlock block = ReadHandOver(path);
  CheckPayRunMembers(block, path);
  return block;
}

std::optional<std::string> MenuLine(const CommonBlock& block, std::string_view name) {
  for (const auto& [n, value] : block.lines) {
    if (n != name || FindCommonMember(n)) continue;
    std::string problem;
    std::string text = Unquote(value, problem);
    if (problem.empty()) return text;
    return value;  // not written by SetMenuLine: as it stands
  }
  return std::nullopt;
}

void SetMenuLine(CommonBlock& block, std::string_view name, const std::optional<std::string>& text) {
  if (FindCommonMember(name)) throw std::logic_error(std::string(name) + " is a member of the block");
  for (std::size_t k = 0; k < block.lines.size(); ++k) {
    if (block.lines[k].first != name) continue;
    if (text) {
      block.lines[k].second = EscapeText(*text);
    } else {
      block.lines.erase(block.lines.begin() + static_cast<long>(k));
      if (k < block.line_numbers.size())
        block.line_numbers.erase(block.line_numbers.begin() + static_cast<long>(k));
    }
    return;
  }
  if (text) block.lines.emplace_back(std::string(name), EscapeText(*text));
}

// Follows the remembered lines first, then adds the members that had none. A block filled in by a
// program, with no lines at all, therefore comes out whole in table order.
std::string FormatHandOver(const CommonBlock& block) {
  const auto members = CommonMembers();
  std::vector<bool> written(members.size(), false);
  std::string out;
  for (const auto& [name, value] : block.lines) {
    const CommonMember* m = FindCommonMember(name);
    if (!m) {
      out += name + "=" + value + "\n";
      continue;
    }
    const std::size_t k = static_cast<std::size_t>(m - members.data());
    // A member listed twice is written once, since ParseHandOver refuses a second one.
    if (written[k]) continue;
    written[k] = true;
    out += name + "=" + ValueText(block, *m) + "\n";
  }
  for (std::size_t k = 0; k < members.size(); ++k) {
    if (!written[k]) out += std::string(members[k].name) + "=" + ValueText(block, members[k]) + "\n";
  }
  return out;
}

namespace {

// The file's bytes when it is a regular file of at most kHandOverLimit
// bytes; nullopt otherwise (a FIFO is not waited on).
std::optional<std::string> HandOverBytes(const std::string& path) {
  FileRead file = ReadRegularFile(path, kHandOverLimit);
  if (file.outcome != FileRead::kRead) return std::nullopt;
  return std::move(file.bytes);
}

// Flushes a file already holding what is to be written; false when it
// cannot be.
bool SyncFile(const std::string& path) { return SyncPath(path, false) == 0; }

void ReplaceHandOver(const std::string& path, const std::string& content) {
  const std::optional<ReplaceFailure> failed = ReplaceWholeFile(path, content);
  if (!failed) return;
  const char* what = "cannot replace it";
  switch (failed->step) {
    case ReplaceStep::kCreate: what = "cannot create a temporary file"; break;
    case ReplaceStep::kPermissions: what = "cannot set its permissions"; break;
    case ReplaceStep::kWrite: what = "cannot write"; break;
    case ReplaceStep::kFlush: what = "cannot flush"; break;
    case ReplaceStep::kClose: what = "cannot close"; break;
    // The rename keeps the general wording set before the switch.
    case ReplaceStep::kRename: break;
  }
  throw WriteError(path, what, failed->error);
}

bool IsPlainDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Where the value of ChequeNumber, as plain digits between its quotes,
// stands in content, when it can be written in place: within one page of
// the file, so that a write of it is whole or not at all. 0 otherwise.
std::size_t ChequeDigitsAt(const std::string& content, const std::string& digits) {
  if (!IsPlainDigits(digits)) return 0;
  const std::string label = "ChequeNumber=\"";
  // The label has 14 characters, so a position found is at least 14 and 0 stays free to mean no.
  std::size_t at = label.size();
  // The label counts only at the start of a line: at the start of the content, or right after a
  // line feed. The same words inside another value are passed over.
  if (content.rfind(label, 0) != 0) {
    const std::size_t line = content.find("\n" + label);
    if (line == std::string::npos) return 0;
    at = line + 1 + label.size();
  }
  if (content.compare(at, digits.size(), digits) != 0) return 0;
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  // Compares the pages of the first and last digit. With pages of 4096 bytes, four digits at 4094
  // end at 4097, so they span pages 0 and 1 and are not written in place.
  if (page == 0 || at / page != (at + digits.size() - 1) / page) return 0;
  return at;
}

}  // namespace

void WriteHandOver(const std::string& path, const CommonBlock& block) {
  const std::string content = FormatHandOver(block);
  // Unchanged content needs no new file, only a flush. When the flush fails, the file is replaced
  // after all.
  if (HandOverBytes(path) == content && SyncFile(path)) return;
  ReplaceHandOver(path, content);
}

HandOverNote::~HandOverNote() { Close(); }

void HandOverNote::Close() {
  if (fd_ >= 0) ::close(fd_);
  // Marks the note as closed, so that a second Close, as from the destructor, does nothing.
  fd_ = -1;
}

void HandOverNote::WriteDigits(const std::string& digits) {
  if (const int e = WriteAllAt(fd_, digits, static_cast<off_t>(digits_at_)); e != 0)
    throw WriteError(path_, "cannot write", e);
}

// Tries the cheapest way first: digits through the descriptor still open, then digits into a file
// compared afresh, then replacement of the whole file.
void HandOverNote::Write(const CommonBlock& block) {
  // The length must match because the digits overwrite each other: going from 999 to 1000 would
  // need the closing quote and all that follows to move.
  if (fd_ >= 0 && digits_at_ != 0 && block.ChequeNumber.size() == written_.ChequeNumber.size() &&
      IsPlainDigits(block.ChequeNumber)) {
    // The same block but for the digits of its cheque number?
    written_.ChequeNumber = block.ChequeNumber;
    // The new number has just been copied into written_, so equality now means that no other part
    // of the block changed.
    if (written_ == block) {
      try {
        WriteDigits(block.ChequeNumber);
      } catch (...) {
        Close();  // the next write finds out what the file holds
        throw;
      }
      return;
    }
  }
  // The open descriptor cannot serve a different block, and after a replacement it would still
  // refer to the old file.
  Close();
  const std::string content = FormatHandOver(block);
  const std::size_t at = ChequeDigitsAt(content, block.ChequeNumber);
  const std::optional<std::string> now = HandOverBytes(path_);
  // Only the digits differ: they go in place.
  const bool in_place = at != 0 && now && now->size() == content.size() &&
                        now->compare(0, at, content, 0, at) == 0 &&
                        now->compare(at + block.ChequeNumber.size(), std::string::npos, content,
                                     at + block.ChequeNumber.size(), std::string::npos) == 0;
  // Records the offset and block that the next Write compares with. They are set even if the open
  // fails, which does no harm since that path asks for an open descriptor first.
  const auto open_for_digits = [&] {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    digits_at_ = at;
    written_ = block;
    return fd_ >= 0;
  };
  // When the file cannot be opened for writing, control falls through to the replacement below.
  if (in_place && open_for_digits()) {
    try {
      WriteDigits(block.ChequeNumber);
    } catch (...) {
      Close();
      throw;
    }
    return;
  }
  ReplaceHandOver(path_, content);
  // The new file already holds these digits; this only prepares the next Write. A failed open is
  // ignored, as that call then compares the file again.
  if (at != 0) open_for_digits();
}

bool IsSafeAccountNumber(std::string_view account) { return AccountNumberFault(account).empty(); }

// Applies the parser's rule to a number that came from elsewhere, hence kBadInput and no file or
// line in the message.
void CheckAccountNumber(std::string_view account) {
  const std::string fault = AccountNumberFault(account);
  if (fault.empty()) return;
  throw PayrollError(err::kBadInput, "the account number " + QuoteExcerpt(account) + " " + fault +
                                         std::string(kAccountRule));
}

}  // namespace payroll
