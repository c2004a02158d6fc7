#include "files/last_cheque.h"

#include <stdexcept>

#include "files/record_file.h"
#include "frame/errors.h"
#include "frame/numbers.h"

namespace payroll {

namespace {

constexpr std::size_t kDigits = 5;
constexpr long kLargest = 99999;

}  // namespace

std::string LastChequeFileName(const CompanyFiles& files) { return files.FileName("LCN"); }

std::optional<long> ReadLastChequeNumber(const CompanyFiles& files) {
  const std::string name = LastChequeFileName(files);
  if (!Exists(name)) return std::nullopt;
  // Read as a record file of one six-byte record, so that a file that is
  // not a regular file or cannot be read fails as every company file does.
  const RecordFile f(name, kDigits + 1, RecordFile::Access::kReadOnly);
  const std::string text = f.Records() == 1 ? f.Read(1) : std::string();
  bool digits = text.size() == kDigits + 1 && text.back() == '\n';
  for (std::size_t i = 0; digits && i < kDigits; ++i) digits = text[i] >= '0' && text[i] <= '9';
  if (!digits)
    throw PayrollError(err::kBadFileData,
                       name + " is damaged: it must hold the last check number put on a form, "
                              "five digits and a line end");
  return std::stol(text.substr(0, kDigits));
}

void WriteLastChequeNumber(const CompanyFiles& files, long number) {
  if (number < 0 || number > kLargest)
    throw std::out_of_range("check number " + std::to_string(number));
  ReplaceFile(LastChequeFileName(files), ZeroPad(number, static_cast<int>(kDigits)) + "\n");
}

}  // namespace payroll
