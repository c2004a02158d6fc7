/*
 * Numbers, lays out, prints and records pay cheques with their stubs. The cheque number and
 * voucher number passed around are the last ones used, so each cheque takes the number after them.
 * PrintPayCheque does everything that may refuse a cheque first, then waits for the printer, moves
 * the numbers on, prints, and hands the encoded record to the store. The alignment test uses up
 * cheque numbers in the same way, and the Validate functions let a caller find bad numbers or
 * hours before a run starts.
 */
#include "payrun/reports/cheques.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "files/encoding.h"
#include "frame/numbers.h"
#include "payrun/pay/pay_errors.h"

namespace payroll {

namespace {

// The empty text at 0 lets a round ten such as 20 be written as its tens word followed by nothing.
constexpr std::array<std::string_view, 10> kOnes = {
    "", "ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};

// Index 2 to 9 the tens, 10 to 19 the teens; 0 and 1 are never used.
constexpr std::array<std::string_view, 20> kTensAndTeens = {
    "",         "",          "TWENTY",   "THIRTY",   "FORTY",   "FIFTY",   "SIXTY",
    "SEVENTY",  "EIGHTY",    "NINETY",   "TEN",      "ELEVEN",  "TWELVE",  "THIRTEEN",
    "FOURTEEN", "FIFTEEN",   "SIXTEEN",  "SEVENTEEN", "EIGHTEEN", "NINETEEN"};

constexpr std::string_view kAlignLine1 =
    "Press any key to align checks, when checks are aligned properly, ";
constexpr std::string_view kAlignLine2 = "press 'P' to print the checks...";
constexpr std::string_view kBlock = "\xDB";  // the full block of code page 437

constexpr std::string_view kPerforationLine =
    "  *** THIS LINE SHOULD BE RIGHT BELOW THE PERFORATION ON THE CHECK STUB ***";
constexpr std::string_view kOnChequeLine =
    "                               *** THIS LINE SHOULD BE PRINTED ON THE CHECK ***";
// The large VOID between two stars, drawn with "#": printed as it stands,
// never through Picture.
constexpr std::array<std::string_view, 6> kVoidPattern = {
    "       #   #           #    #   ####      #    #####           #   #",
    "        # #            #    #  #    #     #    #    #           # #",
    "      #######          #    #  #    #     #    #    #         #######",
    "        # #            #    #  #    #     #    #    #           # #",
    "       #   #            #  #   #    #     #    #    #          #   #",
    "                         ##     ####      #    #####"};

// Characters from..from+count of text, as far as text reaches.
std::string Mid(std::string_view text, std::size_t from, std::size_t count) {
  // substr throws when the start lies beyond the end of the text, so a short text is answered here
  // with an empty one.
  if (from >= text.size()) return {};
  return std::string(text.substr(from, count));
}

std::string Right(std::string_view text, std::size_t count) {
  return std::string(text.size() <= count ? text : text.substr(text.size() - count));
}

// A figure for a message, in the stored text form where that can hold it.
std::string NumberText(double value) {
  // Infinities, NaN and figures of 1e13 or more take the short %.6g form, which fits the buffer
  // whatever the value.
  if (!std::isfinite(value) || std::fabs(value) >= 1e13) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", value);
    return buf;
  }
  std::string t = AmountText(value);
  // Drops the leading space that AmountText leaves before the figure; a text that starts with
  // anything else is kept whole.
  return t.substr(t[0] == ' ' ? 1 : 0);
}

void CheckAmount(double amount) {
  if (!HasAmountInWords(amount)) {
    throw PayrollError(err::kBadInput, "net pay " + NumberText(amount) +
                                           " has no amount in words: they are written only for "
                                           "0 to 999,999.99");
  }
}

// Only the exact text "C" counts. With any other value, lower case and empty included, just the
// stub part is laid out.
bool IsChequeStock(std::string_view cheque_stock) { return cheque_stock == "C"; }

// The numeric value of a cheque number text, which must be a whole number.
double ChequeNumberValue(std::string_view cheque_number) {
  double value = 0;
  try {
    value = ReadNumber(cheque_number);
  } catch (const std::out_of_range&) {
    // A number out of range becomes -1, so that it fails the test below and gets the same message
    // as other bad texts. NaN fails there as well, since it is unequal to its own floor.
    value = -1;
  }
  if (value < 0 || value != std::floor(value) || value > kLargestChequeNumber) {
    throw PayrollError(err::kBadInput, "check number \"" + std::string(cheque_number) +
                                           "\" is not a whole number from 0 to 99999");
  }
  return value;
}

// The cheques take the numbers last_used + 1 to last_used + cheques. After 99990 there is room for
// 9, ending at 99999, while 10 are refused.
void CheckRoomForCheques(double last_used, long cheques) {
  if (last_used + static_cast<double>(cheques) > kLargestChequeNumber) {
    throw PayrollError(
        err::kBadInput,
        "check numbers run out: after check number " + ZeroPad(static_cast<long long>(last_used), 5) +
            " there is no room for " + std::to_string(cheques) +
            " more check(s) below 99999; set a lower first check number");
  }
}

// Lines from to to of the block, each as PrintLineNoMargin prints it.
void PrintLinesNoMargin(Printer& printer, const LineBlock& lines, std::size_t from,
                        std::size_t to) {
  for (std::size_t i = from; i < to && i < lines.size(); ++i) printer.PrintLineNoMargin(lines[i]);
}

}  // namespace

// ---------------------------------------------------------------- numbers

std::string NextChequeNumber(std::string_view cheque_number) {
  // Takes the last number used and gives the one to print next, with zeros in front: "00041" gives
  // "00042".
  const double value = ChequeNumberValue(cheque_number);
  if (value >= kLargestChequeNumber) {
    throw PayrollError(err::kBadInput, "check number " + std::string(cheque_number) +
                                           " is the last five-digit number: no check number "
                                           "follows it");
  }
  return ZeroPad(static_cast<long long>(value) + 1, 5);
}

// Unlike the other functions here, this one takes the first number to be printed and not the last
// one used.
void ValidateChequeNumbers(std::string_view cheque_number, long cheques) {
  const double first = ChequeNumberValue(cheque_number);
  if (first < 1) {
    throw PayrollError(err::kBadInput, "check number \"" + std::string(cheque_number) +
                                           "\" is not a check number: the first check number "
                                           "must be 1 or more");
  }
  if (cheques < 0) throw PayrollError(err::kBadInput, "negative count of checks");
  // One less than the first number is the last one used: a first number of 99990 with 10 cheques
  // checks 99989 + 10 = 99999, which still fits.
  CheckRoomForCheques(first - 1, cheques);
}

// The number is that of the last voucher used, so 999990 leaves room for 9 more and not for 10.
// The test for a finite value comes first, since neither NaN nor infinity can be counted on from.
void ValidateVoucherNumbers(double voucher_number, long cheques) {
  if (!std::isfinite(voucher_number) || voucher_number < 0 ||
      voucher_number != std::floor(voucher_number)) {
    throw PayrollError(err::kBadInput, "voucher number " + NumberText(voucher_number) +
                                           " of control record 4 is not a whole number of 0 or "
                                           "more");
  }
  if (voucher_number + static_cast<double>(cheques) > kLargestVoucherNumber) {
    throw PayrollError(err::kBadInput,
                       "voucher numbers run out: after voucher " + NumberText(voucher_number) +
                           " there is no room for " + std::to_string(cheques) +
                           " more voucher(s) below 999999");
  }
}

// ---------------------------------------------------------------- amount in words

bool HasAmountInWords(double net_pay) {
  if (!std::isfinite(net_pay)) return false;
  // The limits apply to the rounded amount: 999,999.994 still has words, while 999,999.996 becomes
  // 1,000,000.00 and has none. A net pay of -0.004 counts as zero.
  const double cents = RoundCents(net_pay);
  return cents >= 0 && cents <= kLargestChequeAmount;
}

// Splits the whole dollars into hundreds of thousands, thousands, hundreds and the rest, and adds
// words for each part that is not zero. For 123,456 the parts are 1, 23, 4 and 56, giving "ONE
// HUNDRED TWENTY THREE THOUSAND FOUR HUNDRED FIFTY SIX". Below one dollar nothing is added. The
// text ends in a space except where the last two digits are 21 or more and not a round ten.
void AppendAmountInWords(std::string& w, double amount) {
  CheckAmount(amount);
  long long r = WholeCents(amount) / 100;  // whole dollars, 0 to 999999

  const long long l = r / 100000;  // hundreds of thousands
  r %= 100000;
  if (l > 0) (w += kOnes[l]) += " HUNDRED ";

  const long long t = r / 1000;  // thousands, 0 to 99
  const long long t_units = t % 10;
  r %= 1000;
  // For 200,000 the thousands part is 0 and none of the next three lines adds the word, so it is
  // added here: "TWO HUNDRED THOUSAND ".
  if (l > 0 && t == 0) w += "THOUSAND ";
  if (t >= 1 && t <= 9) (w += kOnes[t_units]) += " THOUSAND ";
  if (t >= 10 && t <= 19) (w += kTensAndTeens[t]) += " THOUSAND ";
  // A round ten gets two spaces, since the units word between them is empty: 20,000 gives "TWENTY
  // THOUSAND ".
  if (t >= 20) ((((w += kTensAndTeens[t / 10]) += " ") += kOnes[t_units]) += " THOUSAND ");

  const long long h = r / 100;
  r %= 100;
  if (h > 0) (w += kOnes[h]) += " HUNDRED ";

  const long long u = r;  // 0 to 99
  if (u >= 1 && u <= 9) (w += kOnes[u]) += " ";
  if (u >= 10 && u <= 19) (w += kTensAndTeens[u]) += " ";
  if (u >= 20) ((w += kTensAndTeens[u / 10]) += " ") += kOnes[u % 10];
}

// Works from WholeCents just as the words do, so the dollars and the cents on the line come from
// one figure.
int ChequeCents(double amount) {
  CheckAmount(amount);
  return static_cast<int>(WholeCents(amount) % 100);
}

void AppendAmountInWordsLine(std::string& line, double amount) {
  const int cents = ChequeCents(amount);  // refuses the amount before anything is added
  line += "    ";
  AppendAmountInWords(line, amount);
  line += " DOLLARS AND ";
  // The cents always take two characters, with a space for a missing ten: 7 cents give " 7/100
  // CENTS" and none give " 0/100 CENTS".
  line += cents < 10 ? ' ' : static_cast<char>('0' + cents / 10);
  line += static_cast<char>('0' + cents % 10);
  line += "/100 CENTS";
}

// ---------------------------------------------------------------- hours

std::int16_t ChequeHours(double hours, std::string_view employee_number) {
  // WholeHours knows nothing of the employee, so its refusal is thrown again with the same code
  // and the employee's label in front.
  try {
    return WholeHours(hours);
  } catch (const PayrollError& e) {
    throw PayrollError(e.code(), EmployeeLabel(employee_number) + ": " + e.what());
  }
}

// The hours are converted only for the refusal this may raise; the results are dropped, and
// MakeChequeRecord converts them again. A negative or very large net pay passes, because
// AddChequeLines has a line for a net pay without words.
void ValidateChequeEntry(const PayResult& pay) {
  if (!std::isfinite(pay.net_pay))
    throw PayrollError(err::kBadInput, EmployeeLabel(pay.employee_number) +
                                           ": the net pay is not a number");
  ChequeHours(pay.regular_hours, pay.employee_number);
  ChequeHours(pay.overtime_hours, pay.employee_number);
  ChequeHours(pay.double_time_hours, pay.employee_number);
}

// ---------------------------------------------------------------- printed lines

std::string StatusText(const EmployeeFigures& employee) {
  // The three known codes each give eight characters, which keeps the rest of the stub line in its
  // column. Any other code adds nothing, and the exemptions stand alone.
  std::string text;
  if (employee.MaritalStatus == "S") text = " SINGLE-";
  if (employee.MaritalStatus == "M") text = "MARRIED-";
  if (employee.MaritalStatus == "H") text = "   HEAD-";
  const double exemptions = ReadNumber(employee.Exemptions);
  // Whole exemptions below 100 are filled up to two digits, so "M" with 3 gives "MARRIED-03". A
  // figure such as 100 or 1.5 goes the other way.
  if (exemptions == std::floor(exemptions) && std::fabs(exemptions) < 100) {
    text += ZeroPad(static_cast<long long>(exemptions), 2);
  } else {
    // Not a whole number of two digits: its decimal text, as far as it goes.
    std::string digits = AmountText(exemptions).substr(1);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    text += digits;
  }
  return text;
}

// Must keep the length of the real form: 21 lines for the stub, and with cheque stock another 21
// (10 empty, 6 of the pattern, 1 of text, 4 empty). Another count would leave the paper out of
// step for the cheques that follow.
void AddAlignmentTestLines(LineBlock& lines, std::string_view cheque_stock) {
  lines.AddEmpty();
  lines.Add(kPerforationLine);
  lines.AddEmpty(19);
  if (IsChequeStock(cheque_stock)) {
    lines.AddEmpty(10);
    for (std::string_view l : kVoidPattern) lines.Add(l);
    lines.Add(kOnChequeLine);
    lines.AddEmpty(4);
  }
}

void AddStubLines(LineBlock& lines, const CommonBlock& common, const ChequeEntry& cheque,
                  std::string_view cheque_number) {
  const EmployeeFigures& e = cheque.employee;
  const YtdFigures& y = cheque.ytd;
  const PayResult& p = cheque.pay;
  // The line being built; EndLine closes it, so each piece of text must be followed by EndLine
  // before a whole line is added with Add or AddEmpty.
  std::string& line = lines.text();

  // 2, 3: the company.
  if (std::string_view(common.CompanyName).substr(0, 5) == "     ") {
    // A name that begins with five spaces counts as blank, and the address then moves to the left
    // edge.
    lines.Add(common.CompanyAddress1);
  } else {
    line += common.CompanyName;
    line.append(6, ' ');
    line += common.CompanyAddress1;
    lines.EndLine();
  }
  line += common.CompanyAddress2;
  line.append(6, ' ');
  line += common.CompanyAddress3;
  lines.EndLine();
  lines.AddEmpty();  // 4

  // 5: the employee.
  const std::string_view first = TrimmedRight(e.FirstName);
  const std::string_view last = TrimmedRight(e.LastName);
  line += "EMP # ";
  line += cheque.entry.employee_number;
  line += "   ";
  line += first;
  line += ' ';
  line += e.MiddleInitial;
  line += ' ';
  line += last;
  line += ' ';
  line += StatusText(e);
  line += ' ';
  // Names and gap together fill 25 characters, so names of 5 and 7 letters get 13 blanks and CHECK
  // DATE keeps its column. The names are trimmed above so that only their real length counts.
  AppendBlank(line, 25 - static_cast<long>(first.size() + last.size()));
  line += "   CHECK DATE: ";
  line += common.PayDate;
  lines.EndLine();

  // 6 to 9: social security number, rates, cheque number, hours.
  line += " SS # ";
  line += SsnText(e.Ssn);
  line.append(12, ' ');
  AppendPicture(line, "PAY RATE 1: ####.##", {p.pay_rate_1});
  line += "     PERIOD ENDING: ";
  line += common.PeriodEndingDate;
  lines.EndLine();
  AppendPicture(line, "REG-HOURS  ###.##            PAY RATE 2: ####.##      CHECK NUMBER: ",
                {p.regular_hours, p.pay_rate_2});
  line += cheque_number;
  lines.EndLine();
  // The values fill the number fields of the picture from left to right, so their order must
  // follow the picture.
  const auto amounts = [&](std::string_view picture, std::initializer_list<double> values) {
    AppendPicture(line, picture, values);
    lines.EndLine();
  };
  amounts("OT-HOURS   ###.##", {p.overtime_hours});
  amounts("DT-HOURS   ###.##            ..CURRENT..                  ..Y.T.D..",
          {p.double_time_hours});

  // 10 to 16: this pay and the year to date.
  amounts("                      GROSS  ######.##                   ######.##",
          {p.gross_pay, y.gross});
  // An earning, a tax (or the same amount again) and its year to date.
  struct YearToDateLine {
    std::string_view picture;
    double earning;
    double tax;
    double year_to_date;
  };
  // The bonus picture has one digit place fewer because its label is longer; the first column is
  // 19 characters wide in every row. Tips and meals stand in both columns, with the same amount.
  for (const YearToDateLine& row : {
           YearToDateLine{"REG-EARN  ######.##   FD-TAX ######.##                   ######.##",
                          p.regular_pay, p.federal_tax, y.federal_tax},
           YearToDateLine{"OT-EARN   ######.##   FICA   ######.##                   ######.##",
                          p.overtime_pay, p.fica_tax, y.fica},
           YearToDateLine{"DT-EARN   ######.##   ST-TAX ######.##                   ######.##",
                          p.double_time_pay, p.state_tax, y.state_tax},
           YearToDateLine{"BONUS/COMM #####.##   SDI    ######.##                   ######.##",
                          p.bonus_pay, p.sdi_tax, y.sdi},
           YearToDateLine{"TIPS      ######.##   TIPS   ######.##                   ######.##",
                          p.tips, p.tips, y.tips},
           YearToDateLine{"MEALS     ######.##   MEALS  ######.##                   ######.##",
                          p.meals, p.meals, y.meals}}) {
    amounts(row.picture, {row.earning, row.tax, row.year_to_date});
  }

  // 17 to 20: deductions and net pay.
  const auto deduction_line = [&](const std::string& name, std::string_view picture,
                                  std::initializer_list<double> values, std::string_view after) {
    line.append(12, ' ');
    line += name;
    AppendPicture(line, picture, values);
    line += after;
    lines.EndLine();
  };
  deduction_line(common.DeductionName1, "  ######.##                            ", {p.deduction_1},
                 "");
  // The net pay heading shares the line of deduction 2, and its amount follows on the line of
  // deduction 3. The heading is added as plain text after the picture, as stars are also used
  // within pictures, such as the one for the cheque amount.
  deduction_line(common.DeductionName2, "  ######.##                ", {p.deduction_2},
                 "*** NET PAY ***");
  deduction_line(common.DeductionName3, "  ######.##                  #######.##",
                 {p.deduction_3, p.net_pay}, "");
  deduction_line(common.DeductionName4, "  ######.##                NOT  NEGOTIABLE",
                 {p.deduction_4}, "");
  lines.AddEmpty();  // 21
}

// Adds exactly 21 lines, the height of the cheque part of the form, whether or not the net pay has
// words.
void AddChequeLines(LineBlock& lines, const CommonBlock& common, const ChequeEntry& cheque) {
  const EmployeeFigures& e = cheque.employee;
  const double net = cheque.pay.net_pay;
  std::string& line = lines.text();
  lines.AddEmpty(10);  // 1 to 10
  line.append(40, ' ');
  line += common.PayDate;
  line.append(10, ' ');
  AppendPicture(line, "**$#######.##", {net});
  lines.EndLine();
  lines.AddEmpty();
  // A negative net pay, or one above 999,999.99, gets the void line in place of the words. This
  // test also keeps AppendAmountInWordsLine from throwing while the cheque is being laid out.
  if (HasAmountInWords(net)) {  // 13
    AppendAmountInWordsLine(line, net);
    lines.EndLine();
  } else {
    lines.Add(kVoidChequeLine);
  }
  lines.AddEmpty();
  // The first name is trimmed because more text follows it; the last name ends the line, so its
  // trailing blanks do no harm.
  AppendAll(line, {"    ", TrimmedRight(e.FirstName), " ", e.MiddleInitial, " ", e.LastName});
  lines.EndLine();
  AppendAll(line, {"    ", e.Street});
  lines.EndLine();
  AppendAll(line, {"    ", TrimmedRight(e.City), ", ", e.State, "  ", e.Zip});
  lines.EndLine();     // 17
  lines.AddEmpty(4);  // 18 to 21
}

ChequeRecord MakeChequeRecord(const CommonBlock& common, const ChequeEntry& cheque,
                              std::string_view cheque_number) {
  const PayResult& p = cheque.pay;
  // Used only in the messages about hours. The record itself takes the number from the employee's
  // figures.
  const std::string who = p.employee_number.empty() ? cheque.employee.EmployeeNumber
                                                    : p.employee_number;
  ChequeRecord r;
  // Shortens the year to two digits: "03/31/1999" gives "03/31/" and "99". A date that already has
  // eight characters comes out unchanged.
  PutText(r.PayDate, Mid(common.PayDate, 0, 6) + Right(common.PayDate, 2));
  r.GrossPay = ToSingle(p.gross_pay);
  r.FederalTax = ToSingle(p.federal_tax);
  r.FicaTax = ToSingle(p.fica_tax);
  r.StateTax = ToSingle(p.state_tax);
  r.SdiTax = ToSingle(p.sdi_tax);
  r.Tips = ToSingle(p.tips);
  r.Meals = ToSingle(p.meals);
  r.Deduction1 = ToSingle(p.deduction_1);
  r.Deduction2 = ToSingle(p.deduction_2);
  r.Deduction3 = ToSingle(p.deduction_3);
  r.Deduction4 = ToSingle(p.deduction_4);
  r.NetPay = ToSingle(p.net_pay);
  PutText(r.Status, "N");
  PutText(r.EmployeeNumber, cheque.employee.EmployeeNumber);
  PutText(r.ChequeCode, p.cheque_code);
  PutText(r.Department, cheque.employee.Department);
  PutText(r.ChequeNumber, cheque_number);
  r.RegularPay = ToSingle(p.regular_pay);
  r.OvertimePay = ToSingle(p.overtime_pay);
  r.DoubleTimePay = ToSingle(p.double_time_pay);
  // Hours are stored as 16-bit whole numbers, and a value that WholeHours refuses throws here.
  // TakeNextCheque has tested them by then, but a direct caller must expect the exception.
  r.RegularHours = ChequeHours(p.regular_hours, who);
  r.OvertimeHours = ChequeHours(p.overtime_hours, who);
  r.DoubleTimeHours = ChequeHours(p.double_time_hours, who);
  r.BonusPay = ToSingle(p.bonus_pay);
  return r;
}

// ---------------------------------------------------------------- printing

void PrintAlignmentTest(Printer& printer, std::string_view cheque_stock,
                        std::string& cheque_number, const FormUsed& used) {
  // Worked out before anything is printed, so that running out of numbers does not spoil a form.
  const std::string next = NextChequeNumber(cheque_number);
  LineBlock lines;
  AddAlignmentTestLines(lines, cheque_stock);
  PrintLinesNoMargin(printer, lines, 0, 2);
  // Set after the first two lines have gone out and before the rest. If printing fails on those
  // two lines the number is unchanged; if it fails later, the form is already counted as used.
  cheque_number = next;  // the test spoils one form
  if (used) used();
  PrintLinesNoMargin(printer, lines, 2, lines.size());
}

// Each key other than P prints one more alignment test and uses up one cheque number; P in either
// case ends the dialogue. The caller's cheque_number therefore comes back as the last one used,
// tests included.
void AlignmentDialogue(Screen& screen, Keyboard& keys, const Colors& colors, Printer& printer,
                       std::string_view cheque_stock, std::string& cheque_number, long cheques,
                       const FormUsed& used) {
  UseNormal(screen, colors);
  ShowCentred(screen, 22, kAlignLine1);
  for (;;) {
    UseNormal(screen, colors);
    ShowCentred(screen, 23, kAlignLine2);
    // The place of the block is remembered so that the key pressed can be shown over it.
    const int block_row = screen.row();
    const int block_column = screen.column();
    UseNormal(screen, colors, true);
    screen.Print(kBlock);
    UseNormal(screen, colors);
    const KeyPress key = keys.WaitKey();
    screen.Locate(block_row, block_column);
    // Control characters and keys whose text is not a single byte are shown as a space. The cast
    // keeps bytes of 128 and above from counting as negative.
    const bool printable =
        key.text.size() == 1 && static_cast<unsigned char>(key.text[0]) >= 32 && key.text[0] != 127;
    screen.Print(printable ? std::string_view(key.text) : std::string_view(" "));
    if (key.text == "P" || key.text == "p") return;
    // The test and the cheques after it must all get five-digit numbers.
    CheckRoomForCheques(ChequeNumberValue(cheque_number) + 1, cheques);
    PrintAlignmentTest(printer, cheque_stock, cheque_number, used);
  }
}

// Prepares the numbers and the record without printing and without changing the caller's numbers,
// so a refusal leaves everything as it was.
NextCheque TakeNextCheque(const CommonBlock& common, const ChequeEntry& cheque,
                          const std::string& cheque_number, long voucher_number) {
  ValidateChequeEntry(cheque.pay);
  NextCheque next;
  next.number = NextChequeNumber(cheque_number);
  // 999998 is the highest number accepted, giving voucher 999999.
  if (voucher_number < 0 || voucher_number >= kLargestVoucherNumber) {
    throw PayrollError(err::kBadInput, "voucher number " + std::to_string(voucher_number) +
                                           " has no successor that control record 4 can hold");
  }
  next.voucher = voucher_number + 1;
  next.record = MakeChequeRecord(common, cheque, next.number);
  return next;
}

// On return cheque_number and voucher_number are those of this cheque, ready to be passed in for
// the next one.
ChequeRecord PrintPayCheque(const CommonBlock& common, const ChequeEntry& cheque,
                            std::string& cheque_number, long& voucher_number, Printer& printer,
                            const ChequeRecordStore& store, const FormUsed& used) {
  // Everything that can refuse the cheque comes before the first line.
  NextCheque next = TakeNextCheque(common, cheque, cheque_number, voucher_number);
  LineBlock lines;  // the stub, then the cheque below it
  AddStubLines(lines, common, cheque, next.number);
  if (IsChequeStock(common.ChequeStock)) AddChequeLines(lines, common, cheque);
  // Encoded before printing starts, so that a failure here uses up no form.
  const std::string bytes = Encode(next.record);

  // Printer-ready probe: the stub's first line, repeated until the printer
  // takes it, so that a stub never starts while the printer is off line.
  printer.ProbeLine();

  // The numbers move on once the printer has answered the probe but before the stub is printed. A
  // cheque that breaks off halfway has still used its form and its numbers, while a failed probe
  // leaves both numbers as they were.
  voucher_number = next.voucher;
  cheque_number = std::move(next.number);
  if (used) used();
  printer.PrintLinesNoMargin(lines);

  // Reached only when all lines were printed without an exception. The store gets the voucher
  // number already moved on, which is the one belonging to this cheque.
  store(voucher_number, bytes);
  return next.record;
}

// The voucher number is also the record number in the history file, so voucher 12 is stored as
// record 12, and several records passed together take the numbers that follow.
void ChequeHistory::Store(long first_voucher, std::string_view records) {
  // The file is opened at the first call and stays open for later ones, so the end of the file is
  // tidied only once. If that step throws, file_ is still empty and the next call tries again.
  if (!file_) {
    // A piece of a record at the end, left by an interrupted write, goes
    // before the first record is written.
    DropTrailingFragment(files_.FileName(CompanyFile::kChequeHistory), ChequeRecord::kLength);
    file_.emplace(files_.Open(CompanyFile::kChequeHistory));
  }
  // Written whole or not at all (RecordFile::WriteRecords).
  file_->WriteRecords(first_voucher, records);
}

}  // namespace payroll
