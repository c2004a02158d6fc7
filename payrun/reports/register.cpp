/*
 * Prints the earnings register of both passes and adds pays to the run totals. The free functions
 * build text in a LineBlock; EarningsRegister sends it to the printer and keeps the pass, the last
 * voucher number used and the count of entries on the page. StartPass sets these, then an entry
 * goes through PageHeader, PrintEntry and FinishEntry, and EndPass closes a page left partly
 * filled. That count ties the calls together: PageHeader acts at zero, PrintEntry raises it, and
 * FinishEntry and EndPass reset it after a form feed.
 */
#include "payrun/reports/register.h"

#include <algorithm>
#include <cmath>

#include "frame/dates.h"
#include "frame/numbers.h"

namespace payroll {

namespace {

const std::string kRule(131, '-');

constexpr std::string_view kColumnHeading =
    "          REG     O/T     D/T  -BONUS-  -GROSS-  -FED-TAX-   -FICA-     -SWT-    -SDI-    "
    "-TIPS-   -MEALS- -DED 1 to 4- -NET PAY-";

std::string Part(std::string_view field, std::size_t from, std::size_t count) {
  std::string out;
  AppendPart(out, field, from, count);
  return out;
}

// A quarter outside 1 to 4 here is a fault of the program.
std::size_t RegisterQuarter(int quarter) {
  return QuarterIndex(quarter, "earnings register: ", err::kInternal);
}

// Appends an amount column that is blank when the amount is zero.
void AppendColumn(std::string& line, double value, std::string_view picture, std::size_t blanks) {
  // The test is on the exact value, not the rounded one, so 0.001 still goes through the picture
  // instead of leaving the column blank.
  if (value == 0) {
    line.append(blanks, ' ');
  } else {
    AppendPicture(line, picture, {value});
  }
}

// Holds just the sums that the run, the quarter and the year have in common; AddPayToRunTotals
// adds the current-run figures such as net pay itself.
void AddToGroup(CompanyTotals& group, const PayResult& pay) {
  group.gross_pay += pay.gross_pay;
  group.federal_tax += pay.federal_tax;
  group.fica_tax += pay.fica_tax;
  group.state_tax += pay.state_tax;
  group.sdi_tax += pay.sdi_tax;
  group.tips += pay.tips;
  group.meals += pay.meals;
  group.deductions[0] += pay.deduction_1;
  group.deductions[1] += pay.deduction_2;
  group.deductions[2] += pay.deduction_3;
  group.deductions[3] += pay.deduction_4;
  group.total_deductions += pay.total_deductions;
}

}  // namespace

// ---------------------------------------------------------------- pieces of lines

std::string_view RegisterTitle(Pass pass) {
  // Both titles are 31 characters long. With the 21 blanks that follow in the header, the company
  // name starts after 52 characters, in line with the address lines below it.
  return pass == Pass::kPrepay ? "     PRE PAID EARNINGS REGISTER"
                               : "     CURRENT EARNINGS REGISTER ";
}

void AppendNamePart(std::string& out, const EmployeeFigures& employee) {
  const std::string_view first = TrimmedRight(employee.FirstName);
  const std::string_view last = TrimmedRight(employee.LastName);
  out += first;
  out += ' ';
  AppendPart(out, employee.MiddleInitial, 0, 1);
  out += ' ';
  out += last;
  // Pads the part to 28 characters: MARY and JONES take 9, so 16 blanks follow, and the initial
  // with its two blanks makes up the other 3. Names of more than 25 letters together get no
  // padding and push the rest of the line right.
  AppendBlank(out, 25 - static_cast<long>(first.size() + last.size()));
}

void AppendAddressPart(std::string& out, const EmployeeFigures& employee) {
  const std::string_view street = TrimmedRight(employee.Street);
  const std::string_view city = TrimmedRight(employee.City);
  out += street;
  out += "  ";
  out += city;
  out += ", ";
  AppendPart(out, employee.State, 0, 2);
  out += "  ";
  AppendPart(out, employee.Zip, 0, 10);
  // The part is 63 characters wide while street and city together stay within 45. A street of 12
  // and a city of 8 get 25 blanks after the 18 fixed characters.
  AppendBlank(out, 45 - static_cast<long>(street.size() + city.size()));
}

std::string_view FrequencyWord(Frequency frequency) {
  switch (frequency) {
    case Frequency::Weekly: return "WEEKLY      ";
    case Frequency::BiWeekly: return "BI-WEEKLY   ";
    case Frequency::SemiMonthly: return "SEMI-MONTHLY";
    case Frequency::Monthly: return "MONTHLY     ";
    case Frequency::Annual: return "ANNUALLY    ";
    // A daily frequency prints no word. The word is the last thing on its line, so nothing shifts.
    case Frequency::Daily: break;
  }
  return "";
}

std::string_view StatusWord(std::string_view marital_status) {
  // The three words are 10 characters wide. Another status gives an empty text, and the rest of
  // the line then moves left by 10.
  if (marital_status == "S") return "   SINGLE-";
  if (marital_status == "M") return "  MARRIED-";
  if (marital_status == "H") return "     HEAD-";
  return "";
}

std::string ExemptionsText(std::string_view exemptions) {
  const double n = ReadNumber(exemptions);
  // Whole numbers from 0 to 9 get a leading zero, so "3" prints as "03". Others, such as "12",
  // print their first two stored characters, so the result is two characters wide in both cases.
  if (n >= 0 && n < 10 && n == std::floor(n))
    return std::string("0") + static_cast<char>('0' + static_cast<int>(n));
  return Part(exemptions, 0, 2);
}

std::string_view RateType1Word(std::string_view rate_type_1) {
  // Whatever is not "S" counts as hourly here, while the second rate type falls back to union.
  // Within each function the words have one width, which keeps the line aligned.
  return rate_type_1 == "S" ? " SAL  " : " HRLY ";
}

std::string_view RateType2Word(std::string_view rate_type_2) {
  if (rate_type_2 == "S") return " SAL   ";
  if (rate_type_2 == "H") return " HRLY  ";
  return " UNION ";
}

long StartingVoucher(Pass pass, long voucher_number, long prepaid_count, long void_entries) {
  // The result is the last number already used, not the first to print. With voucher number 500,
  // 12 pre-paid entries and 2 voids it is 490: the ten entries that are not void take 491 to 500,
  // and the payroll pass goes on with 501.
  if (pass == Pass::kPrepay) return voucher_number - prepaid_count + void_entries;
  return voucher_number;
}

void AddPayToRunTotals(RunTotals& totals, const EmployeeFigures& employee, const PayResult& pay,
                       int quarter) {
  // Checked ahead of the contractor test, so a wrong quarter is reported for contractors too, and
  // before a total has changed.
  const std::size_t q = RegisterQuarter(quarter);
  if (employee.ContractorFlag == "1") return;

  CurrentRunTotals& run = totals.current;
  run.regular_pay += pay.regular_pay;
  // Double time has no total of its own in the run; it is counted as overtime.
  run.overtime_pay += pay.overtime_pay + pay.double_time_pay;
  run.bonus_pay += pay.bonus_pay;
  run.net_pay += pay.net_pay;
  run.futa_wages += pay.futa_wages;
  run.sui_wages += pay.sui_wages;

  AddToGroup(run, pay);
  AddToGroup(totals.quarter_to_date, pay);
  AddToGroup(totals.year_to_date, pay);

  totals.futa_wages_by_quarter[q] += pay.futa_wages;
  totals.futa_wages_ytd += pay.futa_wages;
}

// ---------------------------------------------------------------- lines

void AddRegisterHeaderLines(LineBlock& lines, Pass pass, const CommonBlock& common) {
  // A reference to the buffer of the block: text appended here belongs to the open line until
  // EndLine. PageHeader relies on the order of these 7 lines, as it sends the first two apart from
  // the rest.
  std::string& line = lines.text();
  lines.AddEmpty();
  line += RegisterTitle(pass);
  line.append(21, ' ');
  line += common.CompanyName;
  line.append(20, ' ');
  line += common.PayDate;
  lines.EndLine();
  for (const std::string* address :
       {&common.CompanyAddress1, &common.CompanyAddress2, &common.CompanyAddress3}) {
    line.append(52, ' ');
    line += *address;
    lines.EndLine();
  }
  lines.AddEmpty();
  lines.Add(kRule);
}

void AppendVoucherText(std::string& out, std::optional<long> voucher) {
  if (!voucher) {
    out += "  VOUCHER NUMBER: VOID";
  } else {
    AppendPicture(out, "  VOUCHER NUMBER: ####", {static_cast<double>(*voucher)});
  }
}

void AddRegisterEntryLines(LineBlock& lines, const RegisterEntry& e, std::string_view voucher) {
  const EmployeeFigures& employee = e.employee;
  const EntryFigures& entry = e.entry;
  const PayResult& pay = e.pay;
  const YtdFigures& ytd = e.ytd;
  // Add closes the line it appends to, so it may be called only when no text is pending here. The
  // entry comes to 10 lines, or 11 with year-to-date meals. The block is not cleared here; the
  // caller does that.
  std::string& line = lines.text();

  // Lines 1 to 3: who, and the rates in force for this pay.
  lines.AddEmpty();
  line += "EMP # ";
  AppendPart(line, employee.EmployeeNumber, 0, 4);
  AppendBlank(line, 5);
  AppendNamePart(line, employee);
  AppendAddressPart(line, employee);
  line += "   PAY FREQ: ";
  line += FrequencyWord(pay.pay_frequency);
  lines.EndLine();
  line += "DEPT:   ";
  AppendPart(line, entry.is_void ? entry.void_department : employee.Department, 0, 2);
  line += " SSN: ";
  line += SsnText(employee.Ssn);
  line += StatusWord(employee.MaritalStatus);
  line += ExemptionsText(employee.Exemptions);
  line += " EXEMPTION(S)";
  AppendPicture(line, "  PAY RATE1: #####.## ", {pay.pay_rate_1});
  line += RateType1Word(employee.RateType1);
  AppendPicture(line, "  PAY RATE2: #####.## ", {pay.pay_rate_2});
  line += RateType2Word(employee.RateType2);
  line += voucher;
  lines.EndLine();

  // Lines 4 and 5: the column heading and the hours of both slots.
  lines.Add(kColumnHeading);
  line += "HRS  ";
  AppendPicture(line, " ####.## ", {pay.regular_hours});
  AppendPicture(line, "####.## ", {pay.overtime_hours});
  AppendPicture(line, "####.## ", {pay.double_time_hours});
  lines.EndLine();

  // Line 6: this pay.
  AppendPicture(line, "AMT ######.## ####.## ####.##",
                {pay.regular_pay, pay.overtime_pay, pay.double_time_pay});
  // The entered base decides, not the bonus worked out: a base that yields no bonus still prints
  // its zero amount. The 9 blanks match the width of the picture.
  if (entry.bonus_base == 0) {
    line.append(9, ' ');
  } else {
    AppendPicture(line, "######.##", {pay.bonus_pay});
  }
  AppendPicture(line, "######.## #######.## #####.## ######.##   ###.##",
                {pay.gross_pay, pay.federal_tax, pay.fica_tax, pay.state_tax, pay.sdi_tax});
  AppendColumn(line, pay.tips, "  #####.##", 10);
  AppendColumn(line, pay.meals, "  #####.##", 10);
  AppendPicture(line, "  ######.##  #######.##", {pay.total_deductions, pay.net_pay});
  lines.EndLine();

  // Line 7: the quarter to date, this pay included.
  AppendPicture(line,
                "DED-1 ####.##   DED-2 ####.##    QTR #######.## #######.## #####.## ######.##   "
                "###.##",
                {pay.deduction_1, pay.deduction_2, ytd.gross_q, ytd.federal_tax_q, ytd.fica_q,
                 ytd.state_tax_q, ytd.sdi_q});
  AppendColumn(line, ytd.tips_q, "  #####.## ", 10);
  AppendColumn(line, ytd.meals_q, " #####.##", 9);
  lines.EndLine();

  // Lines 8 and 9: the year to date. A year-to-date meals figure makes the
  // entry one line longer: line 9 is then an empty line of its own instead
  // of the end of line 8.
  const double meals_ytd = ytd.meals;
  AppendPicture(line,
                "DED-3 ####.##   DED-4 ####.##    YTD #######.## #######.## #####.## ######.##   "
                "###.##",
                {pay.deduction_3, pay.deduction_4, ytd.gross, ytd.federal_tax, ytd.fica,
                 ytd.state_tax, ytd.sdi});
  AppendColumn(line, ytd.tips, "  #####.## ", 10);
  if (meals_ytd == 0) {
    line.append(9, ' ');
    lines.EndLine();
  } else {
    AppendPicture(line, " #####.##", {meals_ytd});
    lines.EndLine();
    lines.AddEmpty();
  }

  // Lines 10 and 11: deductions 3 and 4 that run against a balance. The
  // balances are those after this pay; a single or a balance below half a
  // cent counts as zero, as it prints.
  const double balance_3 = RoundCents(pay.new_balance_3);
  const double balance_4 = RoundCents(pay.new_balance_4);
  const double ytd_3 = ytd.deduction_3;
  const double ytd_4 = ytd.deduction_4;
  // One figure of the four is enough to print both lines. Two lines are added in either case, so
  // these balances do not change the height of an entry.
  if (balance_3 != 0 || balance_4 != 0 || RoundCents(ytd_3) != 0 || RoundCents(ytd_4) != 0) {
    AppendPicture(line, "YTD-3#####.##   YTD-4#####.##", {ytd_3, ytd_4});
    lines.EndLine();
    AppendPicture(line, "BAL-3#####.##   BAL-4#####.##", {balance_3, balance_4});
    lines.EndLine();
  } else {
    lines.AddEmpty(2);
  }
}

// ---------------------------------------------------------------- the register

void EarningsRegister::StartPass(Pass pass, long voucher_number, long prepaid_count,
                                 long void_entries) {
  pass_ = pass;
  voucher_counter_ = StartingVoucher(pass, voucher_number, prepaid_count, void_entries);
  // No form feed is sent here, so the pass before must have been closed with EndPass, or the new
  // header would land on its last page.
  entries_on_page_ = 0;
}

void EarningsRegister::PageHeader(Printer& printer, const CommonBlock& common) {
  // Can be called before every entry; it prints only when the page is still empty.
  if (entries_on_page_ != 0) return;
  LineBlock& lines = lines_;
  lines.Clear();
  AddRegisterHeaderLines(lines, pass_, common);
  // The first lines tell whether the printer is ready: after an off-line
  // prompt they are printed again, so that the page starts whole.
  for (;;) {
    const bool empty_line_out = printer.PrintLine(lines[0]);
    // The title is sent even if the empty line failed, and the round ends only when both went out
    // in it.
    if (printer.PrintLine(lines[1]) && empty_line_out) break;
  }
  for (std::size_t k = 2; k < lines.size(); ++k) printer.PrintLine(lines[k]);
}

void EarningsRegister::PrintEntry(Printer& printer, const RegisterEntry& entry) {
  // A void of the pre-paid file takes no voucher.
  const bool takes_voucher = !(pass_ == Pass::kPrepay && entry.entry.is_void);
  // The counter holds the last number used, so 490 gives voucher 491.
  const long voucher = voucher_counter_ + 1;
  voucher_text_.clear();
  AppendVoucherText(voucher_text_, takes_voucher ? std::optional<long>(voucher) : std::nullopt);
  lines_.Clear();
  AddRegisterEntryLines(lines_, entry, voucher_text_);
  // Moved on only once the lines are made: if making them throws, nothing is printed and the
  // number stays free for the next entry.
  if (takes_voucher) voucher_counter_ = voucher;
  printer.PrintLines(lines_);
  ++entries_on_page_;
}

void EarningsRegister::FinishEntry(Printer& printer) {
  printer.PrintLine(kRule);
  // Resetting the count after the form feed is what makes the next PageHeader print a heading.
  if (entries_on_page_ >= kEntriesPerRegisterPage) {
    printer.FormFeed();
    entries_on_page_ = 0;
  }
}

void EarningsRegister::EndPass(Printer& printer) {
  // A page that FinishEntry has just ejected leaves the count at zero, so no blank page follows
  // it.
  if (entries_on_page_ > 0) {
    printer.FormFeed();
    entries_on_page_ = 0;
  }
}

void EarningsRegister::EndRegister(Printer& printer, const CommonBlock& common) {
  // Puts the printer back to normal pitch for what is printed next. It ejects no page; EndPass
  // does that.
  printer.Print(common.NormalPitch);
}

}  // namespace payroll
