// The common block: the run parameters the menu program hands to payrun and
// taxforms, and that they hand back when they chain to it.
//
// It travels in a hand-over file, `payrun FILE` and `taxforms FILE`: text,
// one member a line, Name=Value, LF line ends (CR LF is read too).
//
//   AccountNumber="001234"
//   SuiRate=0.034
//   ReportMargin="    "
//   NormalPitch="\x1B\x12"
//   MenuColour=3
//
// Text members stand in double quotes, blanks included; inside them \\ is a
// backslash, \" a quote and \xHH the byte HH (control characters, and code
// page 437 bytes above 0x7F, which are written this way). Number members
// (SuiRate, TrainingTaxRate, ReportSelector, MinimumFee, FeePerCheque) are
// plain decimal text: an optional sign, digits, an optional point and
// digits. A line whose name is not a member of the block belongs to the menu
// program: it is kept as it stands and written back in its place. Blank
// lines (editors like to end a file with one) are skipped and not written
// back.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/errors.h"

namespace payroll {

struct CommonBlock {
  std::string AccountNumber;
  std::string CompanyName;
  std::string FederalId;
  std::string StateId;
  double SuiRate = 0;
  double TrainingTaxRate = 0;
  std::string PayCycle;
  std::string CompanyAddress1;
  std::string CompanyAddress2;
  std::string CompanyAddress3;
  std::string CompanyPhone;
  double ReportSelector = 0;
  double MinimumFee = 0;
  double FeePerCheque = 0;
  std::string PayDate;           // MM/DD/YYYY
  std::string PeriodEndingDate;  // MM/DD/YYYY
  std::string NormalPitch;
  std::string CompressedPitch;
  std::string ReportMargin;
  std::string ProgramPath;  // ends with its separator
  std::string DataPath;     // ends with its separator
  std::string ColourFlag;
  std::string ReportPrinterDevice;
  std::string ChequePrinterDevice;
  std::string DeductionName1;
  std::string DeductionName2;
  std::string DeductionName3;
  std::string DeductionName4;
  std::string ChequeStock;
  std::string ChequeNumber;  // five digits, the next cheque to print

  // Every line of the hand-over file in its order: the name and, for a
  // menu-only member, its value text exactly as read. Members of this block
  // are written from the fields above in their place.
  std::vector<std::pair<std::string, std::string>> lines;
  // The line of the file each entry of `lines` was read from (none for a
  // block made in memory), for messages about a member.
  std::vector<int> line_numbers;

  // The line `member` was read from; 0 when not known.
  int LineOf(std::string_view member) const;

  bool operator==(const CommonBlock&) const = default;
};

// A line of the menu program's own (a name that is no member of the block):
// its value as a text, or nothing when the block has no such line. Set, it
// is written back in its place, or after the other lines when new, quoted
// as a text member is; set to nothing, the line goes.
std::optional<std::string> MenuLine(const CommonBlock& block, std::string_view name);
void SetMenuLine(CommonBlock& block, std::string_view name, const std::optional<std::string>& text);

// The members of the block in their storage order.
struct CommonMember {
  std::string_view name;
  std::string CommonBlock::*text = nullptr;  // a text member, or
  double CommonBlock::*number = nullptr;     // a number member
};
std::span<const CommonMember> CommonMembers();
const CommonMember* FindCommonMember(std::string_view name);

// A hand-over file that cannot be used. The message names the file and,
// where there is one, the line and the member:
//   hand-over file "run.blk", line 5, member SuiRate: "3,4" is not a number
// The code is that of the failure to read (53, 70) or err::kBadFileData.
class HandOverError : public PayrollError {
 public:
  HandOverError(int code, std::string file, int line, std::string member, const std::string& what);
  const std::string& file() const { return file_; }
  int line() const { return line_; }  // 0: no particular line
  const std::string& member() const { return member_; }

 private:
  std::string file_;
  int line_;
  std::string member_;
};

// Reads a hand-over file. It must be a regular file of at most
// kHandOverLimit bytes (a device or a FIFO given by mistake is refused at
// once, without waiting on it). Every member must be there exactly once,
// with a value of its type; AccountNumber must be usable in file names
// (CheckAccountNumber), SuiRate and TrainingTaxRate must be fractions from
// 0 to below 1. Throws HandOverError.
inline constexpr std::size_t kHandOverLimit = 64 * 1024;
CommonBlock ReadHandOver(const std::string& path);
// The same for the file's content; file_name is for the messages.
CommonBlock ParseHandOver(std::string_view content, const std::string& file_name);

// The members only a payroll run works with, checked for a block read
// from `file`: when PayDate and PeriodEndingDate are both dates MM/DD/YYYY,
// the period must not end after the pay date nor more than 366 days before
// it. (Whether they are dates at all is the run's own check.) Throws
// HandOverError naming the file, the line and the member.
void CheckPayRunMembers(const CommonBlock& block, const std::string& file);
// ReadHandOver, then CheckPayRunMembers: the block of a payroll run.
CommonBlock ReadPayRunHandOver(const std::string& path);

// The file's content for the block: its lines in their order, members from
// the fields, menu-only lines as read; a member missing from the lines (all
// of them for a block written fresh) follows in storage order.
std::string FormatHandOver(const CommonBlock& block);
// Writes the file atomically: a temporary file in the same directory,
// flushed to disk, then renamed over path; path keeps its permissions.
// Throws PayrollError (the number of the failure, err::kDiskFull and so on);
// the old file is then untouched. A file that already holds exactly the
// block's content is only flushed to disk.
void WriteHandOver(const std::string& path, const CommonBlock& block);

// The hand-over file as a run keeps it up to date while it prints, one
// write for every cheque form: a block that differs from the file's content
// only in the digits of ChequeNumber, as many of them as before, has them
// written in place, in the file kept open from then on, and not flushed
// (a kill loses nothing the system has taken; the last write of the run,
// WriteHandOver, flushes it). Any other block replaces the file whole
// (WriteHandOver).
class HandOverNote {
 public:
  explicit HandOverNote(std::string path) : path_(std::move(path)) {}
  ~HandOverNote();
  HandOverNote(const HandOverNote&) = delete;
  HandOverNote& operator=(const HandOverNote&) = delete;

  // Throws PayrollError as WriteHandOver.
  void Write(const CommonBlock& block);

 private:
  void WriteDigits(const std::string& digits);
  void Close();

  std::string path_;
  CommonBlock written_;     // the file's content, while fd_ is open
  std::size_t digits_at_ = 0;  // where ChequeNumber's digits stand in it
  int fd_ = -1;
};

// AccountNumber is the stem of every company file name, so it must name a
// file in the data directory and nothing else: empty, a path separator ("/"
// or "\\"), ".." or a control character throws PayrollError(err::kBadInput),
// saying once what is wrong:
//   the account number "../x" holds a path separator; it must name a file
//   in the data directory
void CheckAccountNumber(std::string_view account);
bool IsSafeAccountNumber(std::string_view account);

}  // namespace payroll
