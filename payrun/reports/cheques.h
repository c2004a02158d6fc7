// Pay cheques: the alignment dialogue that lines the forms up, the stub
// printed for every payroll entry of the cheque pass, the cheque below it on
// cheque stock, the amount in words, and the cheque history record.
//
// Numbering. `cheque_number` is the common block's ChequeNumber: on entry to
// the dialogue (after the driver has lowered it by 1) the number of the last
// form used. Every alignment test and every cheque first raises it by 1, so
// afterwards it holds the last number used, which is what goes back to the
// menu program and into control record 4. `voucher_number` is the run's last
// voucher number (control record 4); every payroll cheque raises it by 1 and
// its cheque record is written at that record number of the .CHK file.
//
// The amount in words exists only from 0 to 999,999.99. A cheque for a
// negative net pay or for a million or more is printed all the same (its
// stub, the amount through its picture, its record), with the void line in
// place of the words, so that it can never be cashed.
//
// Limits, checked before anything is printed or stored:
//  - the hours kept in the cheque record are whole numbers in an int16;
//  - a cheque number has five digits: raising 99999 is refused.
// The check pass before the register calls ValidateChequeEntry for every
// payroll entry and ValidateChequeNumbers once, so that a run that could not
// print its cheques is refused before it prints or stores anything;
// PrintPayCheque checks again and throws rather than print a wrong cheque.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/cheque.h"
#include "files/company.h"
#include "files/emp.h"
#include "files/record_file.h"
#include "frame/colors.h"
#include "frame/common.h"
#include "frame/errors.h"
#include "frame/keys.h"
#include "frame/line_parts.h"
#include "frame/printer.h"
#include "frame/screen.h"
#include "payrun/pay/gross_to_net.h"
#include "payrun/pay/pay_result.h"
#include "payrun/reports/employee_figures.h"
#include "payrun/reports/entry_figures.h"
#include "payrun/reports/ytd_figures.h"

namespace payroll {

// ---------------------------------------------------------------- numbers

// The cheque number after `cheque_number`: its numeric value plus 1 as five
// zero-padded digits ("01000" -> "01001"). Throws PayrollError(err::kBadInput)
// when the text is not a whole number from 0 to 99998 (the next number
// would not be a five-digit cheque number).
std::string NextChequeNumber(std::string_view cheque_number);

// Before the run: the cheques of this run must get five-digit cheque
// numbers and voucher numbers that control record 4 can hold.
// `cheque_number` is the common block's ChequeNumber (the next cheque to
// print), a whole number of at least 1; `voucher_number` the last voucher
// used (control record 4), a whole number of at least 0; `cheques` the count
// of payroll entries. The numbers ChequeNumber to ChequeNumber + cheques - 1
// must not pass 99999, the vouchers not 999999. Each throws PayrollError
// (err::kBadInput) naming the numbers otherwise. Alignment tests use cheque
// numbers too; each one is checked when it is asked for (AlignmentDialogue).
void ValidateChequeNumbers(std::string_view cheque_number, long cheques);
void ValidateVoucherNumbers(double voucher_number, long cheques);

inline constexpr long kLargestChequeNumber = 99999;
inline constexpr long kLargestVoucherNumber = 999999;

// ---------------------------------------------------------------- amount in words

inline constexpr double kLargestChequeAmount = 999999.99;

// Cheque line 13 of a cheque whose amount has no words.
inline constexpr std::string_view kVoidChequeLine = "    *** VOID - NOT NEGOTIABLE ***";

// True when the net pay, rounded to cents, lies from 0 to 999,999.99: the
// amount in words is written only there.
bool HasAmountInWords(double net_pay);

// The words of the dollars of `amount`, all capitals, each piece followed by
// the blank it was appended with: 1234.56 is "ONE THOUSAND TWO HUNDRED
// THIRTY FOUR", 100 is "ONE HUNDRED ", 20 is "TWENTY ", 250000 is
// "TWO HUNDRED FIFTY  THOUSAND ", below 1 the empty text. The amount is
// first taken to whole cents (RoundCents), and added to `w`. Throws
// PayrollError (err::kBadInput) naming the amount when HasAmountInWords is
// false.
void AppendAmountInWords(std::string& w, double amount);

// The whole cents of `amount` (0 to 99) after rounding to cents.
int ChequeCents(double amount);

// Cheque line 13, added to `line`: "    ", the words, " DOLLARS AND ", the
// cents in two characters right-aligned, "/100 CENTS". Throws like
// AppendAmountInWords.
void AppendAmountInWordsLine(std::string& line, double amount);

// ---------------------------------------------------------------- hours

// Hours as the cheque record keeps them: the nearest whole number, an exact
// half away from zero (37.5 -> 38, -0.5 -> -1). Hours whose whole number
// lies outside the int16 range (or that are not a number) are refused with
// PayrollError(err::kBadInput) naming the employee.
std::int16_t ChequeHours(double hours, std::string_view employee_number);

// Everything that would stop the cheque of one pay: a net pay that is not a
// number, and regular, overtime and double-time hours ChequeHours refuses.
// The check pass calls it for every payroll entry, before anything is
// printed.
void ValidateChequeEntry(const PayResult& pay);

// ---------------------------------------------------------------- printed lines

// One payroll entry as the cheque pass has it when its cheque is due.
struct ChequeEntry {
  const EntryFigures& entry;       // of the pay input entry (EmployeeNumber printed on the stub)
  const EmployeeFigures& employee;  // as in force for this pay (a void carries its department)
  const YtdFigures& ytd;           // the year to date after this pay
  const PayResult& pay;            // this pay
};

// " SINGLE-", "MARRIED-", "   HEAD-" or nothing, by MaritalStatus, then
// Exemptions zero-padded to two digits.
std::string StatusText(const EmployeeFigures& employee);

// The 21 lines of an alignment test, or 42 with cheque stock "C".
void AddAlignmentTestLines(LineBlock& lines, std::string_view cheque_stock);

// Stub lines 2 to 21 (20 lines; line 1 is the printer-ready probe), for the
// cheque number this cheque carries.
void AddStubLines(LineBlock& lines, const CommonBlock& common, const ChequeEntry& cheque,
                  std::string_view cheque_number);

// Adds cheque lines 1 to 21 to `lines`; line 13 is kVoidChequeLine when the
// net pay has no amount in words.
void AddChequeLines(LineBlock& lines, const CommonBlock& common, const ChequeEntry& cheque);

// The cheque history record of this cheque. Throws like ChequeHours.
ChequeRecord MakeChequeRecord(const CommonBlock& common, const ChequeEntry& cheque,
                              std::string_view cheque_number);

// ---------------------------------------------------------------- printing

// Told at once whenever cheque_number has been raised, before the rest of
// the form is printed: from then on that number is used up, whatever
// happens to the form, and a run that stops must hand it back as the last
// number used.
using FormUsed = std::function<void()>;

// One alignment test on the cheque printer: an empty line, the perforation
// line, then (the form is spoilt) cheque_number is raised and `used` told,
// then the rest. The raise is checked before anything is printed.
void PrintAlignmentTest(Printer& printer, std::string_view cheque_stock,
                        std::string& cheque_number, const FormUsed& used = {});

// The dialogue on rows 22 and 23 with which the operator lines up the forms:
// "P" or "p" ends it; any other key prints one alignment test and asks
// again. `cheques` (the count of payroll cheques still to print) makes a
// test refused, before it prints, when it would leave too few five-digit
// numbers for them. `used` is told of every test's number (PrintAlignmentTest).
void AlignmentDialogue(Screen& screen, Keyboard& keys, const Colors& colors, Printer& printer,
                       std::string_view cheque_stock, std::string& cheque_number,
                       long cheques = 0, const FormUsed& used = {});

// The cheque history as a cheque pass writes it: opened at its first record
// and kept open to the last. A piece of a record at its end, left by an
// interrupted write, is dropped when the first record is written; records
// are written whole or not at all.
class ChequeHistory {
 public:
  explicit ChequeHistory(const CompanyFiles& files) : files_(files) {}
  // Writes encoded cheque history records, whole ones one after the other,
  // from record first_voucher on, with one call.
  void Store(long first_voucher, std::string_view records);

 private:
  const CompanyFiles& files_;
  std::optional<RecordFile> file_;
};

// What takes the cheque history record of a cheque just printed: the
// voucher number and the encoded record.
using ChequeRecordStore = std::function<void(long voucher_number, std::string_view bytes)>;

// The number, voucher number and history record the cheque of a payroll
// entry takes after cheque_number and voucher_number. Refuses (throws) a
// cheque ValidateChequeEntry refuses, a cheque number that would pass 99999
// and a voucher number that control record 4 cannot hold.
struct NextCheque {
  std::string number;
  long voucher = 0;
  ChequeRecord record;
};
NextCheque TakeNextCheque(const CommonBlock& common, const ChequeEntry& cheque,
                          const std::string& cheque_number, long voucher_number);

// The cheque of one payroll entry: the printer-ready probe (an empty line,
// repeated until it goes out), voucher_number and
// cheque_number raised and `used` told, stub lines 2 to 21, the cheque below it when
// ChequeStock is "C", and its record handed to `store` for record
// voucher_number of the cheque history. Refuses
// (throws) before printing anything what TakeNextCheque refuses. Returns
// the record.
ChequeRecord PrintPayCheque(const CommonBlock& common, const ChequeEntry& cheque,
                            std::string& cheque_number, long& voucher_number, Printer& printer,
                            const ChequeRecordStore& store, const FormUsed& used = {});

}  // namespace payroll
