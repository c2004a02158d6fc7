/*
 * Builds the forms for an employee's record and his year-to-date record, runs them in the editor
 * and turns the result back into record bytes. Each form is filled from a record, copied before
 * editing and compared with the copy by RecordOf, so that untouched fields keep their stored
 * bytes. One object ties the two together: the employee is edited first, and F2 opens the year to
 * date over him. Record number 0 stands for a new employee, whose year to date waits in memory
 * until both are added; for an employee on file it is written on its own.
 */
#include "tools/menu/employee_screen.h"

#include <algorithm>
#include <cmath>

#include "files/company.h"
#include "files/emp.h"
#include "files/encoding.h"
#include "files/layout.h"
#include "files/ytd.h"
#include "frame/numbers.h"
#include "frame/rules89.h"
#include "tools/menu/editor.h"
#include "tools/menu/menu_store.h"

namespace payroll::menu {

namespace {

// The menu's words for each field of the employee record: its label (where
// it starts; 0 when a text nearby names it) and its help line.
constexpr int kLeft = 2;    // labels of the fields in columns 27 and 28
constexpr int kRight = 58;  // labels of the fields in columns 70 to 73

// Matched to the record's fields by name. The days and years of the dates have no entry and borrow
// the help of their month. The labels and help of the deductions and the help of PayFrequency are
// set in EmployeeForm, where the company's own names are known.
constexpr FieldWords kWords[] = {
    {"EmployeeNumber", "EMPLOYEE NUMBER", kLeft, "THE EMPLOYEE'S NUMBER, 1 TO 9999, GIVEN TO NO OTHER EMPLOYEE"},
    {"Department", "DEPT", 34, "THE DEPARTMENT, TWO CHARACTERS; THE REGISTERS ADD UP THE PAY BY IT"},
    {"LastName", "LAST NAME", kLeft, "THE LAST NAME"},
    {"FirstName", "", 0, "THE FIRST NAME"},
    {"MiddleInitial", "", 0, "THE MIDDLE INITIAL"},
    {"Street", "STREET", kLeft, "THE STREET ADDRESS"},
    {"City", "CITY", kLeft, "THE CITY"},
    {"State", "STATE", kLeft, "THE STATE, SUCH AS CA"},
    {"Zip", "ZIP CODE", kLeft, "THE ZIP CODE"},
    {"Ssn", "SOCIAL SECURITY NO.", kLeft, "THE SOCIAL SECURITY NUMBER: NINE DIGITS, NO DASHES"},
    {"MaritalStatus", "MARITAL STATUS", kLeft, "S SINGLE   M MARRIED   H HEAD OF HOUSEHOLD"},
    {"Exemptions", "EXEMPTIONS", kLeft, "THE NUMBER OF WITHHOLDING EXEMPTIONS CLAIMED"},
    {"PayRate1", "PAY RATE 1", kLeft, "RATE 1: THE HOURLY RATE, OR THE SALARY OF A PAY PERIOD"},
    {"PayRate2", "PAY RATE 2", kLeft, "RATE 2: AN HOURLY RATE OR SALARY, OR THE UNION AMOUNT AN HOUR (TYPE U)"},
    {"RateType1", "RATE TYPE 1", kLeft, "RATE 1 IS:  S A SALARY   H AN HOURLY RATE"},
    {"RateType2", "2", 33, "RATE 2 IS:  S A SALARY   H AN HOURLY RATE   U A UNION AMOUNT   BLANK: NONE"},
    {"ChequeCode", "CHECK CODE", kLeft, "THE CODE THE CHECK HISTORY KEEPS WITH THE PAY, SUCH AS AN ACCOUNT"},
    {"Deduction1", "", kLeft, "THE AMOUNT OF DEDUCTION 1 TAKEN FROM EVERY PAY"},
    {"Deduction2", "", kLeft, "THE AMOUNT OF DEDUCTION 2 TAKEN FROM EVERY PAY"},
    {"Deduction3", "", 36, "THE AMOUNT OF DEDUCTION 3 TAKEN FROM EVERY PAY"},
    {"Deduction4", "", 36, "THE AMOUNT OF DEDUCTION 4 TAKEN FROM EVERY PAY"},
    {"Balance3", "BALANCE 3", 60, "WHAT IS LEFT TO PAY OF DEDUCTION 3; BLANK OR 0: NO BALANCE KEPT"},
    {"Balance4", "BALANCE 4", 60, "WHAT IS LEFT TO PAY OF DEDUCTION 4; BLANK OR 0: NO BALANCE KEPT"},
    {"PayFrequency", "PAY FREQUENCY", kLeft, ""},  // says the company's pay cycle
    {"PhoneAreaCode", "TELEPHONE", kLeft, "THE TELEPHONE NUMBER: AREA CODE, EXCHANGE AND LINE"},
    {"PhoneExchange", "", 0, "THE TELEPHONE NUMBER: AREA CODE, EXCHANGE AND LINE"},
    {"PhoneLine", "", 0, "THE TELEPHONE NUMBER: AREA CODE, EXCHANGE AND LINE"},
    {"Comment", "COMMENT", kLeft, "A NOTE OF YOUR OWN"},
    {"ContractorFlag", "CONTRACTOR (1099)", kLeft, "1 A CONTRACTOR PAID ON FORM 1099   BLANK AN EMPLOYEE (W-2)"},
    {"Date1Month", "HIRE DATE", kRight, "THE DAY HIRED: MONTH, DAY AND YEAR"},
    {"Date2Month", "DATE 2", kRight, "A DATE OF YOUR OWN: MONTH, DAY AND YEAR"},
    {"Date3Month", "DATE 3", kRight, "A DATE OF YOUR OWN: MONTH, DAY AND YEAR"},
    {"ExtraText", "EXTRA TEXT", kRight, "A TEXT OF YOUR OWN"},
    {"Date4Month", "DATE 4", kRight, "A DATE OF YOUR OWN: MONTH, DAY AND YEAR"},
    {"RateChangeDateMonth", "RATE CHANGED", kRight, "THE DAY OF THE LAST PERMANENT RATE CHANGE: MONTH, DAY AND YEAR"},
    {"TerminationDateMonth", "TERMINATED", kRight, "THE DAY THE EMPLOYEE LEFT; BLANK WHILE EMPLOYED"},
    {"FicaFlag", "FICA WITHHELD", 54, "Y FICA IS WITHHELD   N IT IS NOT (AND THE WAGES ARE NO FUTA WAGES)"},
    {"SdiFlag", "SDI WITHHELD", 54, "Y SDI IS WITHHELD AND THE WAGES ARE SUI WAGES   N NEITHER"},
    {"Flag3", "FLAG 3", 54, "Y OR N, A FLAG OF YOUR OWN"},
    {"ExtraFederalTax", "EXTRA FEDERAL TAX", 52, "WITHHELD FROM EVERY PAY ON TOP OF THE FEDERAL TABLES"},
    {"ExtraStateTax", "EXTRA STATE TAX", 52, "WITHHELD FROM EVERY PAY ON TOP OF THE STATE TABLES"},
    {"FixedFederalTax", "FIXED FEDERAL TAX", 52, "THE FEDERAL TAX OF EVERY PAY INSTEAD OF THE TABLES; BLANK: THE TABLES"},
    {"FixedStateTax", "FIXED STATE TAX", 52, "THE STATE TAX OF EVERY PAY INSTEAD OF THE TABLES; BLANK: THE TABLES"},
};

const FieldWords* WordsOf(std::string_view name) {
  for (const FieldWords& w : kWords)
    if (name == w.name) return &w;
  return nullptr;
}

// The date a field of a date belongs to ("Date1" for "Date1Day") and the
// part, or none.
std::pair<std::string, std::string> DatePart(std::string_view name) {
  // The ending gives the part, and Date somewhere in the name keeps out other fields that end
  // alike. RateChangeDateMonth is cut into RateChangeDate and Month; a field outside the dates
  // gives two empty strings.
  for (std::string_view part : {"Month", "Day", "Year"})
    if (name.size() > part.size() && name.ends_with(part) && name.find("Date") != std::string_view::npos)
      return {std::string(name.substr(0, name.size() - part.size())), std::string(part)};
  return {};
}

// Numbers are compared by value, so leading zeros do not make a taken number free. An employee
// already on file is not compared with the others: he would meet his own record.
Refusal NumberFree(std::string_view text, const std::vector<std::string>& employees, bool is_new) {
  const double n = ReadNumber(text);
  if (n < 1 || n > 9999) return "AN EMPLOYEE NUMBER IS 1 TO 9999";
  if (!is_new) return std::nullopt;
  for (const std::string& r : employees) {
    const EmployeeRecord e = DecodeEmployee(r);
    if (ReadNumber(e.EmployeeNumber) == n) return NumberTaken(text, e);
  }
  return std::nullopt;
}

// k runs from 1 to 4. A deduction the company has not named gets DEDUCTION and its number; room
// cuts the text to the space on the form.
std::string DeductionLabel(const CommonBlock& block, int k, std::size_t room) {
  const std::string* names[] = {&block.DeductionName1, &block.DeductionName2, &block.DeductionName3,
                                &block.DeductionName4};
  std::string name = TrimRight(*names[k - 1]);
  if (name.empty()) name = "DEDUCTION " + std::to_string(k);
  return name.substr(0, room);
}

constexpr std::string_view kEmployeeKeys =
    "ENTER NEXT  UP PREVIOUS  F2 YEAR TO DATE  F10 STORE  ESC LEAVE WITHOUT STORING";

// The groups of the year-to-date record, in record order, as the screen
// names them (the deductions by the company's names).
struct YtdGroup {
  const char* quarters;  // the quarter field of the layout
  const char* year;      // its year field; "" for none
  const char* label;
};
// Each group is one row of the form, from top to bottom. The names have to be in the record
// layout, where YtdForm looks them up. An empty label means the company's name for the deduction.
constexpr YtdGroup kGroups[] = {
    {"GrossQ", "GrossYtd", "GROSS PAY"},          {"FederalTaxQ", "FederalTaxYtd", "FEDERAL TAX"},
    {"StateTaxQ", "StateTaxYtd", "STATE TAX"},    {"SdiQ", "SdiYtd", "SDI"},
    {"FicaQ", "FicaYtd", "FICA"},                 {"TipsQ", "TipsYtd", "TIPS"},
    {"MealsQ", "MealsYtd", "MEALS"},              {"FutaWagesQ", "FutaWagesYtd", "FUTA WAGES"},
    {"SuiWagesQ", "SuiWagesYtd", "SUI WAGES"},    {"WeeksQ", "", "WEEKS WORKED"},
    {"Deduction1Q", "Deduction1Ytd", ""},         {"Deduction2Q", "Deduction2Ytd", ""},
    {"Deduction3Q", "Deduction3Ytd", ""},         {"Deduction4Q", "Deduction4Ytd", ""},
};
// Where the columns of the quarters and the year start; a field ends where
// its column's heading ends.
constexpr int kQuarterColumns[] = {20, 32, 44, 56};
constexpr int kYearColumn = 68;
constexpr int kColumnWidth = 9;
constexpr int kSingleWidth = 9;  // a single shown to the cent: up to 99999.99

// A field's text as the screen shows it: a text or text number as stored,
// a single as its amount to the cent (blank when never written).
std::string ShownElement(const FieldSpec& f, const std::string& record, int element) {
  if (f.encoding != Encoding::kSingle) return ShowField(f, record, element);
  // Elements lie one after another from the field's offset. Four blank bytes mean an amount never
  // written and are caught before decoding, which would take them for a number.
  const auto at = static_cast<std::size_t>(f.offset + element * f.width);
  const std::string_view bytes = std::string_view(record).substr(at, 4);
  if (IsBlank(bytes)) return {};
  return AmountText(RoundCents(DecodeSingle(bytes)));
}

// The year of each group as the sum of its quarters: blank while every
// quarter is blank.
void SumQuarters(Form& form) {
  // Runs as the form's changed hook, after Commit has put a new quarter into the form. All groups
  // with a year are summed again, not just the one edited. Quarters of 100.00, blank, 50.25 and
  // blank make 150.25; weeks worked has no year and is passed over.
  for (const YtdGroup& g : kGroups) {
    if (g.year[0] == '\0') continue;
    double sum = 0;
    bool any = false;
    for (int q = 1; q <= 4; ++q) {
      const std::string text = form.Text(std::string(g.quarters) + "[" + std::to_string(q) + "]");
      if (text.empty()) continue;
      any = true;
      sum += ReadNumber(text);
    }
    form.Set(g.year, any ? AmountText(RoundCents(sum)) : "");
  }
}

// StoreAll skips fixed fields, so the width of the year has to be checked here. The refusal names
// the fourth quarter because Goto does not move to a fixed field.
std::optional<FieldRefusal> YearsFit(const Form& form) {
  for (const YtdGroup& g : kGroups) {
    if (g.year[0] == '\0') continue;
    const std::size_t i = form.IndexOf(g.year);
    const std::string text = form.Text(i);
    const auto width = static_cast<std::size_t>(form.fields[i].width);
    if (!text.empty() && FieldNumberText(ReadNumber(text), width).size() > width)
      return FieldRefusal{std::string(g.quarters) + "[4]",
                          "THE YEAR'S " + std::string(g.label[0] ? g.label : "DEDUCTION") + ", " +
                              text + ", DOES NOT FIT ITS " + std::to_string(width) + " CHARACTERS"};
  }
  return std::nullopt;
}

// Both screens of one employee: the employee screen and, with F2, his year
// to date.
class EmployeeScreens {
 public:
  // handover_file is kept as a reference and must outlive the object; the block and the records
  // are its own.
  EmployeeScreens(const std::string& handover_file, MenuPlatform& platform, CommonBlock block,
                  std::string record, std::string ytd, long n)
      : handover_(handover_file), platform_(platform), block_(std::move(block)),
        record_(std::move(record)), ytd_(std::move(ytd)), n_(n) {}

  std::string Run(const std::vector<std::string>& employees);

 private:
  void YearToDate(FormEditor& editor);

  const std::string& handover_;
  MenuPlatform& platform_;
  CommonBlock block_;
  std::string record_;  // as read, or a new employee's first record
  std::string ytd_;     // a new employee's year to date, kept until he is stored
  long n_;              // the record number; 0 for a new employee
  std::string said_;
};

void EmployeeScreens::YearToDate(FormEditor& editor) {
  const Form& employee = editor.form();
  std::string who = employee.Text("EmployeeNumber") + " " + employee.Text("LastName");
  // A new employee starts from the figures kept at an earlier F2, or from blanks; for one on file
  // they are replaced below by the record as it is now.
  std::string record = ytd_;
  try {
    // read ends with this block, before the clerk types anything and before the store function
    // opens CompanyWrite.
    const CompanyRead read(handover_);
    if (CurrentYearStart(read.files()) == YearStart::kStartOf1989) {
      editor.Say("THE FIRST RUN STARTS THE YEAR AT ZERO: THE YEAR TO DATE IS ENTERED DURING 1989");
      return;
    }
    if (n_ > 0) record = ReadYtdRecord(read.files(), n_);
  } catch (const PayrollError& e) {
    editor.Say(e.what());
    return;
  }
  Form form = YtdForm(record, block_, who);
  if (n_ > 0) form.keys = "ENTER NEXT  UP PREVIOUS  F10 STORE  ESC LEAVE WITHOUT STORING";
  // Has to be copied before the editor runs: RecordOf finds the edited fields by their difference
  // from it.
  const Form shown = form;
  FormEditor ytd_editor(platform_.screen, platform_.keys, editor.colors(), form);
  const EditOutcome outcome = ytd_editor.Run([&](FormEditor&) -> std::optional<FieldRefusal> {
    const std::string edited = RecordOf(form, shown, RecordKind::kYtd, record);
    if (n_ == 0) {
      ytd_ = edited;  // stored with the employee
      return std::nullopt;
    }
    try {
      CompanyWrite write(handover_);
      ChangeYtd(write, n_, record, edited);
    } catch (const PayrollError& e) {
      return FieldRefusal{"", e.what()};
    }
    return std::nullopt;
  });
  // Needed however the other screen was left, as that was drawn over this one. It must come before
  // Say, because it writes the help line on the same row.
  editor.Draw();
  if (outcome != EditOutcome::kStored) return;
  if (n_ == 0) {
    // No field of the employee form has changed, so without the mark Esc could drop the figures
    // unasked.
    editor.MarkChanged();
    editor.Say("THE YEAR TO DATE IS STORED WITH THE EMPLOYEE (F10)", false);
  } else {
    editor.Say("THE YEAR TO DATE IS STORED", false);
  }
}

std::string EmployeeScreens::Run(const std::vector<std::string>& employees) {
  Form form = EmployeeForm(record_, employees, block_, n_ == 0);
  const Form shown = form;
  FormEditor editor(platform_.screen, platform_.keys, ColorsFor(block_.ColourFlag), form);
  // The editor gets a span over f2, not a copy, so f2 has to stay alive until the editor's Run
  // returns.
  const ExtraKey f2{keys::kF2, [this](FormEditor& e) { YearToDate(e); }};
  const EditOutcome outcome = editor.Run(
      [&](FormEditor&) -> std::optional<FieldRefusal> {
        const std::string edited = RecordOf(form, shown, RecordKind::kEmployee, record_);
        try {
          CompanyWrite write(handover_);
          if (n_ == 0) {
            const long n = AddEmployee(write, edited, ytd_);
            said_ = "EMPLOYEE " + form.Text("EmployeeNumber") + " IS ADDED AS RECORD " + std::to_string(n);
          } else {
            ChangeEmployee(write, n_, record_, edited);
            said_ = "EMPLOYEE " + form.Text("EmployeeNumber") + " IS STORED";
          }
        } catch (const MenuRefusal& r) {
          // A MenuRefusal says which field it is about and the cursor goes there; other errors
          // carry their text alone and leave the cursor in place. In both cases the screen stays
          // open with what was typed.
          return FieldRefusal{r.field(), r.what()};
        } catch (const PayrollError& e) {
          return FieldRefusal{"", e.what()};
        }
        return std::nullopt;
      },
      std::span(&f2, 1));
  // An empty string tells the list that nothing was stored; it then shows no message, and after an
  // addition leaves the bar where it was.
  return outcome == EditOutcome::kStored ? said_ : std::string();
}

}  // namespace

// Fields come from the EMP table, with words, checks and the record's text added by name. The
// number check refers to the caller's employees, so that vector must live as long as the form is
// in use.
Form EmployeeForm(const std::string& record, const std::vector<std::string>& employees,
                  const CommonBlock& block, bool new_employee) {
  const Layout& layout = LayoutOf(RecordKind::kEmployee);
  Form form;
  form.title = new_employee ? "NEW EMPLOYEE" : "EMPLOYEE " + std::string(Trim(DecodeEmployee(record).EmployeeNumber));
  form.keys = std::string(kEmployeeKeys);
  // Record order: the employee number (entry 55), then entries 1 to 54.
  for (std::size_t k = 0; k < EMP.size(); ++k) {
    const EmpFieldSpec& spec = EMP[k == 0 ? EMP.size() - 1 : k - 1];
    ScreenField f;
    f.name = spec.name;
    f.column = spec.column;
    f.row = spec.row;
    f.width = spec.width;
    f.kind = static_cast<Kind>(spec.kind);
    const std::string_view name = spec.name;
    if (const FieldWords* w = WordsOf(name)) {
      f.label = w->label;
      f.label_column = w->label_column;
      f.help = w->help;
    }
    const auto [date, part] = DatePart(name);
    // Takes the help of the field added just before, so the parts of a date must follow each other
    // in the table with the month first.
    if (!date.empty() && part != "Month") f.help = form.fields.back().help;
    if (part == "Day") f.check = DayOfMonth(date + "Month", date + "Year");
    // One-character codes are raised as they are typed, so m arrives at OneOf as M.
    f.upper = f.kind == Kind::kFlag || f.width == 1;
    if (name == "EmployeeNumber") {
      f.required = true;
      f.fixed = !new_employee;
      f.check = [&employees, new_employee](std::string_view t, const Form&) {
        return NumberFree(t, employees, new_employee);
      };
    } else if (name == "LastName" || name == "FicaFlag" || name == "SdiFlag") {
      f.required = true;
    } else if (name == "Ssn") {
      f.required = true;
      f.check = [](std::string_view t, const Form&) -> Refusal {
        if (t.size() == 9 && t.find_first_not_of("0123456789") == std::string_view::npos) return std::nullopt;
        return "NINE DIGITS, WITHOUT DASHES";
      };
    } else if (name == "MaritalStatus") {
      f.required = true;
      f.check = OneOf("SMH", "S, M OR H");
    } else if (name == "RateType1") {
      f.check = OneOf("SH", "S OR H");
    } else if (name == "RateType2") {
      f.check = OneOf("SHU", "S, H, U OR BLANK");
    } else if (name == "PayFrequency") {
      f.check = OneOf("DWBSMA", "D, W, B, S, M, A OR BLANK");
      // A blank stands for the company's pay cycle, so the help names it; a company without one
      // gets the general words.
      f.help = "D DAILY W WEEKLY B BI-WEEKLY S SEMI-MONTHLY M MONTHLY A ANNUAL; BLANK " +
               (block.PayCycle.empty() ? std::string("THE PAY CYCLE") : block.PayCycle);
    } else if (name == "ContractorFlag") {
      f.check = OneOf("1", "1 OR BLANK");
    } else if (name.starts_with("Deduction")) {
      // The digit that ends the name is the deduction: 3 for Deduction3. Labels 1 and 2 start at
      // column 2 and, cut to 24 characters, end at 25, before the fields at 27 and 28; labels 3
      // and 4 start at 36 and end at 50 at the latest.
      const int d = name.back() - '0';
      f.label = DeductionLabel(block, d, d <= 2 ? 24 : 15);
      f.help = "THE AMOUNT OF " + DeductionLabel(block, d, 15) + " (DEDUCTION " +
               std::to_string(d) + ") TAKEN FROM EVERY PAY";
    }
    // name still refers to the table's text and not to f, which is moved away below. Add has to
    // come before Hold, which finds the field by its index.
    const FieldSpec* field = FindField(layout, name);
    form.Add(std::move(f));
    form.Hold(form.fields.size() - 1, ShowField(*field, record));
  }
  form.texts = {{5, 43, "FIRST NAME"}, {5, 54, "M.I."}, {21, 27, "("}, {21, 31, ")"}, {21, 36, "-"}};
  // The rows of the six dates. Slashes at 72 and 75 leave columns 73 and 74 for the day.
  for (int row : {7, 8, 9, 11, 12, 13}) {
    form.texts.push_back({row, 72, "/"});
    form.texts.push_back({row, 75, "/"});
  }
  // Called by StoreAll after the single fields have passed, for rules that span several. It reads
  // the form it is given and captures nothing, so it works for copies of the form too. A type
  // without a rate is let through.
  form.verify = [](const Form& f) -> std::optional<FieldRefusal> {
    // A rate is paid by its type (a contractor paid an amount has neither).
    if (!f.Text("PayRate1").empty() && f.Text("RateType1").empty())
      return FieldRefusal{"RateType1", "RATE 1 NEEDS ITS TYPE: S OR H"};
    if (!f.Text("PayRate2").empty() && f.Text("RateType2").empty())
      return FieldRefusal{"RateType2", "RATE 2 NEEDS ITS TYPE: S, H OR U"};
    // A date is its three parts or none.
    for (const ScreenField& field : f.fields) {
      const auto [date, part] = DatePart(field.name);
      if (part != "Month") continue;
      const std::string parts[] = {date + "Month", date + "Day", date + "Year"};
      // Counts the parts filled in: with month and day given and the year blank the count is 2,
      // and the refusal points at the year.
      int given = 0;
      for (const std::string& p : parts) given += f.Text(p).empty() ? 0 : 1;
      if (given == 0 || given == 3) continue;
      for (const std::string& p : parts)
        if (f.Text(p).empty()) return FieldRefusal{p, "A DATE IS MONTH, DAY AND YEAR, OR LEFT BLANK"};
    }
    return std::nullopt;
  };
  return form;
}

Form YtdForm(const std::string& record, const CommonBlock& block, std::string_view who) {
  const Layout& layout = LayoutOf(RecordKind::kYtd);
  Form form;
  form.title = "YEAR TO DATE: " + std::string(who);
  form.keys = "ENTER NEXT  UP PREVIOUS  F10 KEEP WITH THE EMPLOYEE  ESC LEAVE WITHOUT KEEPING";
  for (int q = 0; q < 4; ++q)
    form.texts.push_back({5, kQuarterColumns[q], "QUARTER " + std::to_string(q + 1)});
  // One column further right, as THE YEAR is a character shorter than QUARTER 1; both headings
  // then end where their fields end.
  form.texts.push_back({5, kYearColumn + 1, "THE YEAR"});
  int row = 6;
  for (const YtdGroup& g : kGroups) {
    const FieldSpec& quarters = *FindField(layout, g.quarters);
    const bool single = quarters.encoding == Encoding::kSingle;
    // A single is shown as an amount, so its width on the screen does not come from the bytes it
    // takes in the record.
    const int width = single ? kSingleWidth : quarters.width;
    const Kind kind = quarters.encoding == Encoding::kWholeNumber ? Kind::kWhole : Kind::kDecimal;
    std::string label = g.label;
    // Position 9 follows the nine letters of Deduction: the 3 in Deduction3Q.
    if (label.empty()) label = DeductionLabel(block, std::string_view(g.quarters)[9] - '0', 16);
    for (int q = 0; q < 4; ++q) {
      ScreenField f;
      f.name = ElementName(quarters, q);
      f.row = row;
      // Sets the field against the right edge of its column: a field 7 wide in the column from 20
      // starts at 20 + 9 - 7 = 22 and ends at 28.
      f.column = kQuarterColumns[q] + kColumnWidth - width;
      f.width = width;
      f.kind = kind;
      if (q == 0) {
        f.label = label;
        f.label_column = 2;
      }
      f.help = label + " OF QUARTER " + std::to_string(q + 1) + "; THE YEAR IS THE SUM OF THE QUARTERS";
      form.Add(std::move(f));
      form.Hold(form.fields.size() - 1, HeldText(kind, width, ShownElement(quarters, record, q)));
    }
    if (g.year[0] != '\0') {
      const FieldSpec& year = *FindField(layout, g.year);
      ScreenField f;
      f.name = g.year;
      f.row = row;
      f.column = kYearColumn + kColumnWidth - width;
      f.width = width;
      f.kind = kind;
      // The cursor passes the year by. It first shows the figure in the record, not a sum;
      // SumQuarters replaces it once a quarter is changed.
      f.fixed = true;
      form.Add(std::move(f));
      form.Hold(form.fields.size() - 1, HeldText(kind, width, ShownElement(year, record, 0)));
    }
    ++row;
  }
  form.changed = SumQuarters;
  form.verify = YearsFit;
  return form;
}

// Writes just the fields whose held text differs into its own copy of the record. A single is
// shown rounded to the cent and could lose finer digits if it were written back unedited. shown
// must have the same fields in the same order, since they are compared by index.
std::string RecordOf(const Form& form, const Form& shown, RecordKind kind, std::string record) {
  const Layout& layout = LayoutOf(kind);
  for (std::size_t i = 0; i < form.fields.size(); ++i) {
    if (form.Held(i) == shown.Held(i)) continue;
    const std::string& name = form.fields[i].name;
    // "GrossQ[2]" is element 1 of GrossQ.
    const std::size_t bracket = name.find('[');
    const FieldSpec* field = FindField(layout, std::string_view(name).substr(0, bracket));
    // stoi stops at the closing bracket: from "2]" it reads 2, which is element 1. A name without
    // a bracket is element 0.
    const int element = bracket == std::string::npos ? 0 : std::stoi(name.substr(bracket + 1)) - 1;
    SetField(*field, record, element, form.Text(i));
  }
  return record;
}

std::string AddEmployeeScreen(const std::string& handover_file, MenuPlatform& platform) {
  EmployeeFile file;
  try {
    file = ReadEmployees(handover_file);
  } catch (const PayrollError& e) {
    return e.what();
  }
  // Refused before the form is shown, so that nobody fills it in for nothing.
  if (file.records.size() >= static_cast<std::size_t>(kEmployeeLimit)) return NoRoomForAnEmployee();
  EmployeeRecord fresh;
  // The form requires both flags, so a new employee starts with them set to Y.
  fresh.FicaFlag = "Y";
  fresh.SdiFlag = "Y";
  EmployeeScreens screens(handover_file, platform, file.block, Encode(fresh),
                          std::string(YtdRecord::kLength, ' '), 0);
  return screens.Run(file.records);
}

std::string ChangeEmployeeScreen(const std::string& handover_file, long n,
                                 const std::string& record, MenuPlatform& platform) {
  EmployeeFile file;
  try {
    // Read for the company block and the employees; the record edited is the one the caller
    // passed, which ChangeEmployee later gets beside the edited one.
    file = ReadEmployees(handover_file);
  } catch (const PayrollError& e) {
    return e.what();
  }
  // No year to date is handed over: with n above 0, F2 reads it from the files.
  EmployeeScreens screens(handover_file, platform, file.block, record, {}, n);
  return screens.Run(file.records);
}

}  // namespace payroll::menu
