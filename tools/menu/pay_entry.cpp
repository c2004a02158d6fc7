/*
 * Shows the period's pay input as a list with what the payroll run's check and the warnings say of
 * it, and lets the clerk change it. PayEntryScreen asks for the period first and then starts
 * PayEntry::Run, a loop that reads a Listing, draws it and acts on one key. An entry travels as
 * its record bytes: PayEntryForm spreads them over a form, EntryOf puts the held fields back into
 * them, and EditEntry stores the result. The methods share list_, replaced whole at a reading, and
 * said_ with refusal_, which carry a message to the next Draw.
 */
#include "tools/menu/pay_entry.h"

#include <algorithm>

#include "files/cheque.h"
#include "files/emp.h"
#include "files/void_entry.h"
#include "frame/colors.h"
#include "frame/numbers.h"
#include "frame/text.h"
#include "payrun/preview.h"
#include "payrun/warnings.h"
#include "tools/menu/editor.h"
#include "tools/menu/employee_list.h"
#include "tools/menu/pay_period.h"

namespace payroll::menu {

namespace {

constexpr int kLeft = 2;    // labels of the fields in columns 28 to 39
constexpr int kRight = 48;  // labels of the fields in columns 71 to 73
// Labels on the right start in column 48 and their fields in column 71, so 22 characters end in
// column 69 and leave one column free before the field.
constexpr std::size_t kRightRoom = 22;

// Row k here goes with PRE[k]: PayEntryForm pairs the two by index and does not compare the names,
// so the order must be that of PRE. The rate 2 fields have no label because they stand under the
// heading RATE 2 beside the labelled rate 1 fields. The words of the four deductions are empty
// because PayEntryForm makes them from the company's own deduction names.
constexpr FieldWords kWords[] = {
    {"RegularHours1", "REGULAR HOURS", kLeft, "REGULAR HOURS AT RATE 1"},
    {"OvertimeHours1", "OVERTIME HOURS", kLeft, "OVERTIME HOURS AT RATE 1: PAID 1.5 TIMES THE RATE"},
    {"DoubleTimeHours1", "DOUBLE-TIME HOURS", kLeft, "DOUBLE-TIME HOURS AT RATE 1: PAID TWICE THE RATE"},
    {"RateThisPay1", "RATE FOR THIS PAY", kLeft, "RATE 1 FOR THIS PAY ONLY; BLANK: RATE 1 AS STORED"},
    {"NewRate1", "NEW RATE", kLeft, "A NEW RATE 1 FROM THIS PAY ON, STORED BY THE PAYROLL RUN"},
    {"RegularHours2", "", 0, "REGULAR HOURS AT RATE 2"},
    {"OvertimeHours2", "", 0, "OVERTIME HOURS AT RATE 2: PAID 1.5 TIMES THE RATE"},
    {"DoubleTimeHours2", "", 0, "DOUBLE-TIME HOURS AT RATE 2: PAID TWICE THE RATE"},
    {"RateThisPay2", "", 0, "RATE 2 FOR THIS PAY ONLY; BLANK: RATE 2 AS STORED"},
    {"NewRate2", "", 0, "A NEW RATE 2 FROM THIS PAY ON, STORED BY THE PAYROLL RUN"},
    {"BonusPercent", "BONUS OR COMMISSION %", kLeft, "BONUS OR COMMISSION: THE PERCENT OF THE AMOUNT AFTER IT"},
    {"BonusBase", "OF", 35, "THE AMOUNT THE BONUS OR COMMISSION PERCENT IS OF"},
    {"Tips", "TIPS", kLeft, "THE TIPS REPORTED FOR THE PERIOD"},
    {"Meals", "MEALS", kLeft, "THE VALUE OF THE MEALS FURNISHED"},
    {"FrequencyOverride", "FREQUENCY THIS PAY", kLeft,
     "D W B S M A: THE PAY FREQUENCY OF THIS PAY; BLANK: THE EMPLOYEE'S"},
    {"ChequeCodeOverride", "CHECK CODE THIS PAY", kLeft, "THE CHECK CODE OF THIS PAY; BLANK: THE EMPLOYEE'S"},
    {"SortNumber", "SORT NUMBER", kLeft, "ORDERS THE ENTRIES OF ONE EMPLOYEE: THE LOWEST IS PAID FIRST"},
    {"StatusCode", "STATUS", kRight, "T TERMINATES THE EMPLOYEE; ANOTHER LETTER STORES NEW RATES AND BALANCES"},
    {"GrossOverride", "GROSS PAY", kRight, "THE GROSS PAY OF THIS PAY, IN PLACE OF HOURS AND RATES"},
    {"FederalOverride", "FEDERAL TAX", kRight, "THE FEDERAL TAX OF THIS PAY, IN PLACE OF THE TABLES"},
    {"FicaOverride", "FICA", kRight, "THE FICA OF THIS PAY, IN PLACE OF ITS RATE"},
    {"StateOverride", "STATE TAX", kRight, "THE STATE TAX OF THIS PAY, IN PLACE OF THE TABLES"},
    {"SdiOverride", "SDI", kRight, "THE SDI OF THIS PAY, IN PLACE OF ITS RATE"},
    {"Deduction1Override", "", kRight, ""},
    {"Deduction2Override", "", kRight, ""},
    {"Deduction3Override", "", kRight, ""},
    {"Deduction4Override", "", kRight, ""},
};
// Stops the build when a field is added to the pay input without its words here. It checks the
// count only, not the order.
static_assert(std::size(kWords) == kInputFieldCount);

constexpr std::string_view kEntryKeys = "ENTER NEXT  UP PREVIOUS  F10 STORE  ESC LEAVE WITHOUT STORING";
constexpr std::string_view kWalkKeys =
    "F10 STORE, NEXT EMPLOYEE  ENTER THROUGH ALL: LEAVE HIM OUT  ESC END THE WALK";
constexpr std::string_view kListKeys =
    "A ADD H HAND-WRITTEN V VOID ENTER CHANGE D DELETE W WALK S TOTALS P PERIOD ESC";

// k runs from 1 to 4, as the deductions are numbered, and is not checked. The reference points
// into `block` and is good only as long as the block is.
const std::string& DeductionName(const CommonBlock& block, int k) {
  const std::string* names[] = {&block.DeductionName1, &block.DeductionName2, &block.DeductionName3,
                                &block.DeductionName4};
  return *names[k - 1];
}

// A company that gave deduction 3 no name sees DEDUCTION 3.
std::string DeductionWord(const CommonBlock& block, int k) {
  std::string name = TrimRight(DeductionName(block, k));
  return name.empty() ? "DEDUCTION " + std::to_string(k) : name;
}

// The stored text without its blanks. A blank field reads as 0, so that no label on the screen
// stands without a figure.
std::string Amount(std::string_view text) {
  const std::string t(Trim(text));
  return t.empty() ? "0" : t;
}

// What the screen shows of the employee below the fields.
std::vector<ScreenText> Reference(const std::string& employee, const CommonBlock& block) {
  // An empty string is how EditEntry says that the entry's number fits no employee; nothing may be
  // decoded from it.
  if (employee.empty()) return {{18, kLeft, "NO EMPLOYEE HAS THIS NUMBER: THE PAYROLL RUN REFUSES THE ENTRY"}};
  const EmployeeRecord e = DecodeEmployee(employee);
  std::string frequency = TrimRight(e.PayFrequency);
  // An employee without a frequency of his own is paid by the company's pay cycle, so that one is
  // shown and marked as the company's.
  if (frequency.empty()) frequency = TrimRight(block.PayCycle) + " (THE COMPANY'S)";
  std::string deductions = "STANDING DEDUCTIONS";
  const std::string* amounts[] = {&e.Deduction1, &e.Deduction2, &e.Deduction3, &e.Deduction4};
  for (int k = 1; k <= 4; ++k)
    deductions += "  " + DeductionWord(block, k) + " " + Amount(*amounts[k - 1]);
  std::string flags = "BALANCE 3 " + Amount(e.Balance3) + "  BALANCE 4 " + Amount(e.Balance4) +
                      "  FICA " + e.FicaFlag + "  SDI " + e.SdiFlag;
  if (e.ContractorFlag == "1") flags += "  A CONTRACTOR (1099)";
  // Only the third and fourth characters of the date decide whether the employee counts as
  // terminated. Walk leaves employees out by the same test, so the two must change together.
  if (!IsBlank(e.TerminationDate.substr(2, 2))) flags += "  TERMINATED";
  std::vector<ScreenText> texts = {
      {18, kLeft, "EMPLOYEE " + std::string(Trim(e.EmployeeNumber)) + "  " + EmployeeName(e) + "   DEPT " +
                      e.Department},
      {19, kLeft, "RATE 1 " + Amount(e.PayRate1) + " " + e.RateType1 + "   RATE 2 " +
                      Amount(e.PayRate2) + " " + e.RateType2 + "   PAY FREQUENCY " + frequency},
      {20, kLeft, deductions},
      {21, kLeft, flags},
  };
  // The texts start in column kLeft (2), so kColumns minus 1 characters fit on the row. Long
  // deduction names can make a line longer than that, and it is cut rather than run past the edge.
  for (ScreenText& t : texts)
    if (t.text.size() > static_cast<std::size_t>(Screen::kColumns - kLeft + 1))
      t.text.resize(static_cast<std::size_t>(Screen::kColumns - kLeft + 1));
  return texts;
}

}  // namespace

// Builds the form from the 217 bytes of an entry. `employee` is the employee's record, or empty
// when there is none, and serves only the texts below the fields. Field k of the form is
// InputFields[k] of the record, and EntryOf relies on the same numbering to read the values back.
Form PayEntryForm(const std::string& entry, const std::string& employee, const CommonBlock& block,
                  std::string title) {
  const PayInputRecord record = DecodePayInput(entry);
  Form form;
  form.title = std::move(title);
  form.keys = std::string(kEntryKeys);
  for (std::size_t k = 0; k < PRE.size(); ++k) {
    const InputFieldSpec& spec = PRE[k];
    const FieldWords& w = kWords[k];
    ScreenField f;
    f.name = spec.name;
    f.column = spec.column;
    f.row = spec.row;
    f.width = spec.width;
    f.kind = static_cast<Kind>(spec.kind);
    f.label = w.label;
    f.label_column = w.label_column;
    f.help = w.help;
    // Fields one character wide take letters as capitals, which the frequency check below needs:
    // it lists capitals only.
    f.upper = f.width == 1;
    const std::string_view name = spec.name;
    if (name == "FrequencyOverride") f.check = OneOf("DWBSMA", "D, W, B, S, M, A OR BLANK");
    if (name.starts_with("Deduction")) {
      // "Deduction" has nine letters, so name[9] is the digit after it: Deduction3Override gives
      // 3.
      const int d = name[9] - '0';
      // " THIS PAY" takes 9 of the 22 characters, so a deduction name of up to 13 fits whole; with
      // a longer one the end of the label is cut. The unnamed DEDUCTION 1 THIS PAY takes 20.
      f.label = (DeductionWord(block, d) + " THIS PAY").substr(0, kRightRoom);
      f.help = "THE " + DeductionWord(block, d) + " (DEDUCTION " + std::to_string(d) +
               ") OF THIS PAY; BLANK: THE STANDING AMOUNT" + (d == 4 ? " OR UNION AMOUNT" : "");
      f.help = f.help.substr(0, static_cast<std::size_t>(Screen::kColumns));
    }
    form.Add(std::move(f));
    // The field must have been added before a value can be held for it, and the fields are added
    // in the order of PRE, so k names the same field in both calls.
    form.Hold(k, record.InputFields[k]);
  }
  form.texts = {{5, 29, "RATE 1"}, {5, 37, "RATE 2"}, {5, kRight, "ENTERED FOR THIS PAY"}};
  for (ScreenText& t : Reference(employee, block)) form.texts.push_back(std::move(t));
  return form;
}

// Starts from the entry as it was and sets only the fields of the form on it. What the form does
// not show, such as the employee number and the void flag, is carried over unchanged.
std::string EntryOf(const Form& form, std::string entry) {
  PayInputRecord record = DecodePayInput(entry);
  for (std::size_t k = 0; k < PRE.size(); ++k) record.InputFields[k] = form.Held(k);
  return Encode(record);
}

// A new entry has nothing but the employee's number in it, copied as the master holds it, so that
// EmployeeOf finds the same employee again.
std::string NewEntryFor(const std::string& employee) {
  PayInputRecord record;
  record.EmployeeNumber = DecodeEmployee(employee).EmployeeNumber;
  return Encode(record);
}

namespace {

// The employee record (index from 0) whose number is the entry's, or -1.
long EmployeeOf(const std::string& entry, const std::vector<std::string>& employees) {
  const std::string number(Trim(DecodePayInput(entry).EmployeeNumber));
  // AskEmployee uses FindEmployee for names as well as numbers. Only digits are passed on from
  // here, so that letters in the number field of an entry cannot be taken for the name of some
  // employee.
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return -1;
  return FindEmployee(employees, number, -1);
}

}  // namespace

// Builds a line of fixed columns to go under the heading in Draw. The part up to the name takes 44
// characters, the three hours columns with their gaps 23 and the gross pay with its gap 12:
// together 79, which leaves the next column for the mark Draw adds.
std::string PayEntryLine(EntryPlace place, const std::string& entry,
                         const std::vector<std::string>& employees) {
  const PayInputRecord r = DecodePayInput(entry);
  const long e = EmployeeOf(entry, employees);
  const std::string name =
      e < 0 ? "(NO SUCH EMPLOYEE)" : EmployeeName(DecodeEmployee(employees[static_cast<std::size_t>(e)]));
  const bool is_void = r.VoidFlag == "1";
  std::string line = " " + PadRight(is_void ? "VOID" : place.pass == Pass::kPrepay ? "PRE-PAID" : "PAYROLL", 9) +
                     AlignRight(std::to_string(place.record), 3) + "  " + AlignRight(r.EmployeeNumber, 4) + "  " +
                     PadRight(name, 22) + " ";
  if (is_void) {
    // A void keeps the number of its cheque in the first five characters of Unused. When they are
    // blank the number is not known, and the line says so instead of showing an empty one.
    const std::string cheque(Trim(std::string_view(r.Unused).substr(0, 5)));
    return line + (cheque.empty() ? "OF AN EARLIER CHECK" : "OF CHECK " + cheque) + "  GROSS " +
           Amount(r[GrossOverride]);
  }
  // Adds the hours at rate 1 and rate 2. No hours give seven blanks, as wide as the picture, so
  // that the columns after them stay in place.
  const auto sum = [&](InputField a, InputField b) {
    const double hours = ReadNumber(r[a]) + ReadNumber(r[b]);
    return hours == 0 ? std::string(7, ' ') : Picture("####.##", {hours});
  };
  line += sum(RegularHours1, RegularHours2) + " " + sum(OvertimeHours1, OvertimeHours2) + " " +
          sum(DoubleTimeHours1, DoubleTimeHours2);
  // The test is for a blank field and not for zero, because a gross pay entered as 0 still takes
  // the place of hours and rates and has to be seen.
  if (!IsBlank(r[GrossOverride])) line += "  " + Picture("######,.##", {ReadNumber(r[GrossOverride])});
  return line;
}

// Works from the input it is given and reads no file. Voids are counted and summed by themselves,
// since the gross pay in a void is pay taken back; mixed in, it would swell the amounts of the
// period.
std::vector<std::string> InputTotals(const PayInput& input) {
  std::vector<std::string> lines;
  long voids = 0;
  double voided = 0;
  double hours[3] = {0, 0, 0};
  std::vector<double> amounts(PRE.size(), 0);
  for (Pass pass : kPasses) {
    for (const std::string& bytes : input.entries(pass)) {
      const PayInputRecord r = DecodePayInput(bytes);
      if (r.VoidFlag == "1") {
        ++voids;
        voided += ReadNumber(r[GrossOverride]);
        // Nothing else of a void goes into the hours or amounts below.
        continue;
      }
      hours[0] += ReadNumber(r[RegularHours1]) + ReadNumber(r[RegularHours2]);
      hours[1] += ReadNumber(r[OvertimeHours1]) + ReadNumber(r[OvertimeHours2]);
      hours[2] += ReadNumber(r[DoubleTimeHours1]) + ReadNumber(r[DoubleTimeHours2]);
      // The hours fields are left out by the ends of their names because they are in the three
      // hours sums already.
      for (std::size_t k = 0; k < PRE.size(); ++k)
        if (PRE[k].kind == 6 && !std::string_view(PRE[k].name).ends_with("Hours1") &&
            !std::string_view(PRE[k].name).ends_with("Hours2"))
          amounts[k] += ReadNumber(r.InputFields[k]);
    }
  }
  lines.push_back("PAYROLL FILE    " + std::to_string(input.payroll.size()) + " ENTRIES, A CHECK EACH");
  // The pre-paid entries that are not voids are the hand-written checks: 5 entries with 2 voids
  // are shown as 3 checks and 2 voids.
  lines.push_back("PRE-PAID FILE   " + std::to_string(input.prepaid.size()) + " ENTRIES: " +
                  std::to_string(static_cast<long>(input.prepaid.size()) - voids) +
                  " HAND-WRITTEN CHECKS, " + std::to_string(voids) + " VOIDS");
  lines.push_back("");
  lines.push_back("HOURS           REGULAR " + Picture("######,.##", {hours[0]}) + "   OVERTIME " +
                  Picture("####,.##", {hours[1]}) + "   DOUBLE TIME " + Picture("####,.##", {hours[2]}));
  lines.push_back("AMOUNTS ENTERED (THE VOIDS APART):");
  bool any = false;
  for (std::size_t k = 0; k < PRE.size(); ++k) {
    // A field whose entries add up to zero gets no line, so the list holds only what was used in
    // this period.
    if (amounts[k] == 0) continue;
    any = true;
    lines.push_back("  " + PadRight(PRE[k].name, 22) + Picture("#########,.##", {amounts[k]}));
  }
  if (!any) lines.push_back("  NONE");
  if (voids > 0)
    lines.push_back("THE VOIDS TAKE BACK A GROSS PAY OF " + std::string(Trim(Picture("#########,.##", {voided}))));
  return lines;
}

namespace {

// The period's input as the list shows it, with what the run's check and
// the warnings say of each entry.
struct EntryRow {
  // The key by which ReadListing joins the preview's findings to the row, and by which SayStored
  // finds the row again after a reading.
  EntryPlace place;
  std::string entry;
  std::vector<std::string> problems;
  std::vector<std::string> warnings;
};

struct Listing {
  PayInput input;
  std::vector<EntryRow> rows;  // the payroll file's, then the pre-paid file's
  std::vector<std::string> run_problems;
  std::vector<std::string> run_warnings;
};

// Reads the entries and runs the preview while `read` holds the shared lock. No writer can come
// between the two, so the findings belong to the entries they are put beside. Throws PayrollError
// when the company cannot be read.
Listing ReadListing(const std::string& handover_file) {
  const CompanyRead read(handover_file);
  Listing out;
  out.input = ReadPayInput(read);
  // The passes are named here because their order is the order of the rows on the screen.
  for (Pass pass : {Pass::kPayroll, Pass::kPrepay}) {
    const std::vector<std::string>& entries = out.input.entries(pass);
    for (std::size_t k = 0; k < entries.size(); ++k)
      out.rows.push_back({{pass, static_cast<long>(k + 1)}, entries[k], {}, {}});
  }
  // The run as the menu would start it: its first check the one after the
  // last used (one that cannot go on is left for the check to name).
  CommonBlock block = read.block();
  // Only this copy of the block gets the next cheque number; the hand-over file is not touched by
  // looking at the list.
  try {
    block.ChequeNumber = NextRunChequeNumber(block);
  } catch (const PayrollError&) {
  }
  const Preview preview = PreviewPayroll(block, handover_file);
  // Matched by file and record number, which count from 1 in both, and not by position: a preview
  // entry that has no row is passed over, and a row without a preview entry keeps its empty lists.
  for (const PreviewEntry& p : preview.entries)
    for (EntryRow& row : out.rows)
      if (row.place == EntryPlace{p.pass, p.record_number}) {
        row.problems = p.problems;
        row.warnings = p.warnings;
      }
  out.run_problems = preview.run_problems;
  out.run_warnings = preview.run_warnings;
  return out;
}

std::string PlaceWords(EntryPlace place) {
  return "ENTRY " + std::to_string(place.record) + " OF THE " +
         (place.pass == Pass::kPrepay ? "PRE-PAID FILE" : "PAYROLL FILE");
}

// The list and its keys.
class PayEntry {
 public:
  PayEntry(const std::string& handover_file, MenuPlatform& platform)
      : handover_(handover_file), p_(platform) {}

  std::string Run();

 private:
  static constexpr int kFirstRow = 6;
  static constexpr int kRows = 16;  // rows 6 to 21

  void Draw();
  // The employee (index from 0) the clerk names on row 24, or -1.
  long AskEmployee();
  // The pay entry screen of an entry; `place` is where it stands, or
  // record 0 for a new one of that file. Returns how it ended.
  EditOutcome EditEntry(EntryPlace place, const std::string& entry, long employee,
                        std::string title, bool walk);
  void Delete();
  void Walk();
  void Totals();
  void Void();
  // The listing read again; false, and row 23 says why, when it cannot be.
  bool Reread();
  // After an entry was stored at `place`: what the run's check says of it.
  void SayStored(EntryPlace place);

  // Only a reference: the string given to the constructor must outlive the object, as the caller's
  // does in PayEntryScreen.
  const std::string& handover_;
  MenuPlatform& p_;
  // Replaced whole by Run and Reread. A reference or pointer into it must not be used after a call
  // that can store an entry; an index or a copy is what such code keeps.
  Listing list_;
  Colors colors_{};
  ListBar bar_;
  // The message for row 23. Draw shows it once and clears it, so it has to be set after the last
  // Draw and before the next.
  std::string said_;
  // Whether said_ tells of something refused; Draw then highlights it, and resets this together
  // with the message.
  bool refusal_ = false;
};

void PayEntry::Draw() {
  Screen& s = p_.screen;
  const auto count = static_cast<long>(list_.rows.size());
  // Must come before bar_.at is used as an index: a deletion, or another program, may have made
  // the list shorter than it was when the bar was last moved.
  bar_.Clamp(count, kRows);
  UseNormal(s, colors_);
  s.Clear();
  UseHighlight(s, colors_);
  ShowTitleBox(s, "PAY ENTRY: " + TrimRight(list_.input.block.CompanyName));
  UseNormal(s, colors_);
  s.Locate(4, 1);
  s.Print("PAY DATE " + list_.input.block.PayDate + "  PERIOD ENDING " +
          list_.input.block.PeriodEndingDate + "   " + std::to_string(list_.input.payroll.size()) +
          " PAYROLL, " + std::to_string(list_.input.prepaid.size()) + " PRE-PAID ENTRIES");
  s.Locate(5, 1);
  s.Print(" FILE      NO.   EMP  NAME                       REG     O/T     D/T       GROSS");
  for (long k = bar_.top; k < std::min(count, bar_.top + kRows); ++k) {
    const EntryRow& row = list_.rows[static_cast<std::size_t>(k)];
    std::string line = PadRight(PayEntryLine(row.place, row.entry, list_.input.employees), 79);
    // The last column marks an entry the run would refuse with ! and one with only warnings with
    // ?; a refusal hides the warnings.
    line += !row.problems.empty() ? "!" : !row.warnings.empty() ? "?" : " ";
    s.Locate(kFirstRow + static_cast<int>(k - bar_.top), 1);
    if (k == bar_.at) UseSelection(s, colors_);
    s.Print(line);
    UseNormal(s, colors_);
  }
  if (count == 0) {
    s.Locate(kFirstRow, 3);
    s.Print("NO ENTRIES YET: A ADDS ONE, W WALKS THROUGH THE EMPLOYEES");
  }
  if (refusal_) UseHighlight(s, colors_);
  ShowOnRow(s, 23, said_);
  UseNormal(s, colors_);
  std::string note;
  // Row 24 has room for one note. The selected entry's first problem goes before its first
  // warning, and what concerns the run as a whole is shown only when the selected entry has
  // neither.
  if (count > 0) {
    const EntryRow& row = list_.rows[static_cast<std::size_t>(bar_.at)];
    if (!row.problems.empty()) {
      note = "THE RUN REFUSES IT: " + row.problems.front();
    } else if (!row.warnings.empty()) {
      note = "WARNING: " + row.warnings.front();
    }
  }
  if (note.empty() && !list_.run_problems.empty()) note = "THE RUN REFUSES: " + list_.run_problems.front();
  if (note.empty() && !list_.run_warnings.empty()) note = "WARNING: " + list_.run_warnings.front();
  if (!note.empty()) UseHighlight(s, colors_);
  ShowOnRow(s, 24, note);
  UseNormal(s, colors_);
  ShowOnRow(s, 25, kListKeys);
  s.ShowCursor(false);
  said_.clear();
  refusal_ = false;
}

// Returns -1 both when the clerk gave nothing, which needs no message, and when nobody fits, which
// sets one. The caller only has to go back to the list.
long PayEntry::AskEmployee() {
  UseNormal(p_.screen, colors_);
  const std::string prompt = "EMPLOYEE NUMBER OR NAME: ";
  ShowOnRow(p_.screen, 24, prompt);
  const std::optional<std::string> wanted =
      ReadLine(p_.screen, p_.keys, 24, static_cast<int>(prompt.size()) + 1, 20, true);
  if (!wanted || Trim(*wanted).empty()) return -1;
  const long found = FindEmployee(list_.input.employees, *wanted, -1);
  if (found < 0) {
    said_ = "NO EMPLOYEE " + std::string(Trim(*wanted));
    refusal_ = true;
  }
  return found;
}

// On failure list_ stays as it was, because the assignment happens only after ReadListing has
// returned.
bool PayEntry::Reread() {
  try {
    list_ = ReadListing(handover_);
    return true;
  } catch (const PayrollError& e) {
    said_ = e.what();
    refusal_ = true;
    return false;
  }
}

// The entry has to be read back, since the run's findings come from a new preview. The bar is
// moved to it, so that row 24 shows the very problem the message points to.
void PayEntry::SayStored(EntryPlace place) {
  if (!Reread()) return;
  for (std::size_t k = 0; k < list_.rows.size(); ++k) {
    if (list_.rows[k].place != place) continue;
    bar_.at = static_cast<long>(k);
    said_ = PlaceWords(place) + " IS STORED";
    if (!list_.rows[k].problems.empty()) {
      said_ += "; THE PAYROLL RUN WOULD REFUSE IT (ROW 24)";
      refusal_ = true;
    }
  }
}

// Used for new entries, changes and the walk alike. `employee` is an index into the employees of
// list_, or -1 for an entry whose number fits nobody; such an entry can still be opened and
// changed.
EditOutcome PayEntry::EditEntry(EntryPlace place, const std::string& entry, long employee,
                                std::string title, bool walk) {
  const std::string employee_record =
      employee < 0 ? std::string() : list_.input.employees[static_cast<std::size_t>(employee)];
  const CommonBlock& block = list_.input.block;
  Form form = PayEntryForm(entry, employee_record, block, std::move(title));
  if (place.pass == Pass::kPrepay)
    form.texts.push_back({17, kRight, "THE AMOUNTS AS WRITTEN ON THE CHECK"});
  if (walk) {
    form.enter_past_last_leaves = true;
    form.keys = std::string(kWalkKeys);
  }
  // For a new entry the record number is known only once AddPayEntry has returned it; for a change
  // it stays that of `place`.
  EntryPlace stored = place;
  FormEditor editor(p_.screen, p_.keys, colors_, form);
  // Called by the editor when the entry is to be stored. A FieldRefusal returned says why it was
  // not, with the field it belongs to if there is one; nullopt says that it was.
  const EditOutcome outcome = editor.Run([&](FormEditor& e) -> std::optional<FieldRefusal> {
    const std::string edited = EntryOf(form, entry);
    const EmployeeRecord who = employee < 0 ? EmployeeRecord{} : DecodeEmployee(employee_record);
    const PayInputRecord r = DecodePayInput(edited);
    const std::vector<std::string> warnings =
        EntryWarnings(r, EntryFrequency(r, employee < 0 ? nullptr : &who, block.PayCycle));
    // The question is asked before the company is locked, so that other programs are not kept
    // waiting for the clerk's answer.
    if (!warnings.empty() && !e.AskYes("STORE THE ENTRY ALL THE SAME? (Y/N)", warnings))
      return FieldRefusal{"", "THE ENTRY IS NOT STORED"};
    try {
      // Lives only to the end of this try block. The exclusive lock must be gone before SayStored
      // reads the list again, because a reader is not let in beside a writer.
      CompanyWrite write(handover_);
      if (place.record == 0) {
        stored.record = AddPayEntry(write, place.pass, edited);
      } else {
        // `entry` is the entry as the screen first showed it. Given along with the edited one, it
        // lets the store change only the fields the clerk changed.
        ChangePayEntry(write, place, entry, edited);
      }
    } catch (const MenuRefusal& r2) {
      // MenuRefusal is a PayrollError too, so it has to be caught first; otherwise the name of the
      // field would be lost.
      return FieldRefusal{r2.field(), r2.what()};
    } catch (const PayrollError& e2) {
      return FieldRefusal{"", e2.what()};
    }
    return std::nullopt;
  });
  if (outcome == EditOutcome::kStored) SayStored(stored);
  return outcome;
}

void PayEntry::Delete() {
  if (list_.rows.empty()) return;
  // The row is copied, so that the question, the deletion and the message all speak of the same
  // entry.
  const EntryRow row = list_.rows[static_cast<std::size_t>(bar_.at)];
  const long e = EmployeeOf(row.entry, list_.input.employees);
  std::string who = std::string(Trim(DecodePayInput(row.entry).EmployeeNumber));
  if (e >= 0) who += " " + TrimRight(DecodeEmployee(list_.input.employees[static_cast<std::size_t>(e)]).LastName);
  UseHighlight(p_.screen, colors_);
  ShowOnRow(p_.screen, 24, "DELETE " + PlaceWords(row.place) + ", " + who + "? (Y/N)");
  UseNormal(p_.screen, colors_);
  const std::string key = p_.keys.ReadKey();
  if (key != "y" && key != "Y") return;
  try {
    CompanyWrite write(handover_);
    // The bytes are given along with the place because a deletion moves later entries up: once
    // record 4 is gone, the old record 5 stands at 4. If another program did that while the
    // question stood, the deletion is refused and no other entry is hit.
    DeletePayEntry(write, row.place, row.entry);
    said_ = PlaceWords(row.place) + " IS DELETED";
  } catch (const PayrollError& err) {
    said_ = err.what();
    refusal_ = true;
  }
}

// Takes the employees who are not terminated in the order of the master, and opens the payroll
// entry of each, or a new one. Indexes are kept and not references, because storing an entry
// replaces list_.
void PayEntry::Walk() {
  std::vector<long> active;
  for (std::size_t k = 0; k < list_.input.employees.size(); ++k)
    if (IsBlank(DecodeEmployee(list_.input.employees[k]).TerminationDate.substr(2, 2)))
      active.push_back(static_cast<long>(k));
  std::vector<long> visited;
  for (std::size_t i = 0; i < active.size(); ++i) {
    const long employee = active[i];
    const std::string& record = list_.input.employees[static_cast<std::size_t>(employee)];
    // His payroll entry, when he has one: walked again, it is changed.
    EntryPlace place{Pass::kPayroll, 0};
    std::string entry = NewEntryFor(record);
    // Looked up afresh for every employee, in the list as the last store left it. Only the payroll
    // file is searched, and the first entry found is the one opened; a second entry of the same
    // employee is reached from the list.
    for (std::size_t k = 0; k < list_.input.payroll.size(); ++k)
      if (EmployeeOf(list_.input.payroll[k], list_.input.employees) == employee) {
        place.record = static_cast<long>(k + 1);
        entry = list_.input.payroll[k];
        break;
      }
    const std::string title = "PAY ENTRY: EMPLOYEE " + std::to_string(i + 1) + " OF " +
                              std::to_string(active.size()) + " ACTIVE" +
                              (place.record > 0 ? ", " + PlaceWords(place) : std::string());
    // Noted before the screen opens, so that the employee at whom the clerk ended the walk is also
    // checked for an entry below.
    visited.push_back(employee);
    if (EditEntry(place, entry, employee, title, true) == EditOutcome::kLeft) break;
  }
  // The check for missing entries must see the files as they are now, including what other
  // programs stored during the walk.
  if (!Reread()) return;
  std::vector<std::string> left;
  for (long employee : visited) {
    bool has = false;
    // Here both files count: an employee who has only a hand-written check is not reported as left
    // out.
    for (Pass pass : kPasses)
      for (const std::string& entry : list_.input.entries(pass))
        has = has || EmployeeOf(entry, list_.input.employees) == employee;
    if (!has)
      left.push_back(NoEntryWarning(DecodeEmployee(list_.input.employees[static_cast<std::size_t>(employee)])));
  }
  if (left.empty()) {
    said_ = "THE WALK IS DONE: " + std::to_string(visited.size()) + " EMPLOYEES";
    return;
  }
  ShowLines(p_.screen, p_.keys, colors_, "THE WALK LEFT THESE EMPLOYEES WITHOUT AN ENTRY", left,
            "PRESS ANY KEY TO GO BACK TO THE ENTRIES");
}

// Shows list_ as Run last read it, with the findings of all the rows gathered behind the sums.
void PayEntry::Totals() {
  std::vector<std::string> lines = InputTotals(list_.input);
  const auto add = [&](const char* heading, const std::vector<std::string>& texts) {
    if (texts.empty()) return;
    lines.push_back("");
    lines.push_back(heading);
    lines.insert(lines.end(), texts.begin(), texts.end());
  };
  std::vector<std::string> problems, warnings;
  for (const EntryRow& row : list_.rows) {
    problems.insert(problems.end(), row.problems.begin(), row.problems.end());
    warnings.insert(warnings.end(), row.warnings.begin(), row.warnings.end());
  }
  problems.insert(problems.end(), list_.run_problems.begin(), list_.run_problems.end());
  // The warnings about the run go before those of the entries; with the problems it is the other
  // way round.
  warnings.insert(warnings.begin(), list_.run_warnings.begin(), list_.run_warnings.end());
  add("THE PAYROLL RUN WOULD REFUSE TO RUN:", problems);
  add("WARNINGS:", warnings);
  ShowLines(p_.screen, p_.keys, colors_, "THE PAY INPUT OF " + list_.input.block.PayDate, lines,
            "PRESS ANY KEY TO GO BACK TO THE ENTRIES");
}

void PayEntry::Void() {
  UseNormal(p_.screen, colors_);
  const std::string prompt = "CHECK NUMBER TO VOID: ";
  ShowOnRow(p_.screen, 24, prompt);
  const std::optional<std::string> number =
      ReadLine(p_.screen, p_.keys, 24, static_cast<int>(prompt.size()) + 1, 6, true);
  if (!number || Trim(*number).empty()) return;
  std::optional<HistoryCheque> cheque;
  try {
    // The shared lock is held only while the history is searched, not while the clerk reads the
    // screen. That is why the cheque is handed to AddVoid as it was shown: it is compared with the
    // record again before anything is written.
    const CompanyRead read(handover_);
    cheque = FindCheque(read.files(), *number);
  } catch (const PayrollError& e) {
    said_ = e.what();
    refusal_ = true;
    return;
  }
  if (!cheque) {
    said_ = "NO CHECK " + std::string(Trim(*number)) + " IN THE CHECK HISTORY";
    refusal_ = true;
    return;
  }
  const ChequeRecord c = DecodeCheque(cheque->bytes);
  const long e = FindEmployee(list_.input.employees, Trim(c.EmployeeNumber), -1);
  const std::string name =
      e < 0 ? "(NO SUCH EMPLOYEE)" : EmployeeName(DecodeEmployee(list_.input.employees[static_cast<std::size_t>(e)]));
  const auto money = [](float v) { return std::string(Trim(Picture("#######,.##", {static_cast<double>(v)}))); };
  std::vector<std::string> lines = {
      "CHECK " + c.ChequeNumber + " OF " + c.PayDate + ", VOUCHER " + std::to_string(cheque->record),
      "EMPLOYEE " + std::string(Trim(c.EmployeeNumber)) + " " + name + ", DEPARTMENT " + c.Department,
      "GROSS PAY " + money(c.GrossPay) + "   NET PAY " + money(c.NetPay),
      "",
      "ITS VOID GOES TO THE PRE-PAID FILE: THE NEXT PAYROLL RUN TAKES ITS PAY, TAXES AND",
      "DEDUCTIONS BACK FROM THE YEAR TO DATE.",
  };
  // Tells the clerk at once, from the pre-paid entries of the last reading. AddVoid asks the same
  // again under its lock, which is the check that counts.
  const std::optional<std::string> refused = VoidRefusal(*cheque, list_.input.prepaid);
  if (refused) {
    // Keeps the cheque, employee and pay lines and drops the blank line and the two about the
    // void's effect, which will not happen; the reason takes their place.
    lines.resize(3);
    lines.push_back("");
    lines.push_back(*refused);
    ShowLines(p_.screen, p_.keys, colors_, "VOID A CHECK", lines, "PRESS ANY KEY TO GO BACK");
    said_ = *refused;
    refusal_ = true;
    return;
  }
  const std::string key = ShowLines(p_.screen, p_.keys, colors_, "VOID A CHECK", lines,
                                    "VOID THIS CHECK? (Y/N)");
  if (key != "y" && key != "Y") return;
  try {
    CompanyWrite write(handover_);
    const long record = AddVoid(write, *cheque);
    SayStored({Pass::kPrepay, record});
    said_ = "CHECK " + c.ChequeNumber + " IS VOIDED: " + PlaceWords({Pass::kPrepay, record});
  } catch (const PayrollError& err) {
    said_ = err.what();
    refusal_ = true;
  }
}

// Returns an empty string when the clerk leaves with Escape, or the reason when the files cannot
// be read, since there is then no list to go on with.
std::string PayEntry::Run() {
  bool fresh = true;  // read the files again before drawing
  for (;;) {
    if (fresh) {
      try {
        list_ = ReadListing(handover_);
      } catch (const PayrollError& e) {
        return e.what();
      }
      // Taken again at each reading, because the colour flag is in the hand-over file and may have
      // been changed meanwhile.
      colors_ = ColorsFor(list_.input.block.ColourFlag);
    }
    // Each key leads to a new reading unless its branch says otherwise. Only moving the bar and an
    // unknown key leave the files alone, so scrolling does not run the preview each time.
    fresh = true;
    Draw();
    const auto count = static_cast<long>(list_.rows.size());
    const std::string key = p_.keys.ReadKey();
    if (key == keys::kEscape) {
      p_.screen.ShowCursor(true);
      return {};
    } else if (bar_.Move(key, count, kRows)) {
      fresh = false;
    } else if (key == "a" || key == "A" || key == "h" || key == "H") {
      const bool prepaid = key == "h" || key == "H";
      const long employee = AskEmployee();
      if (employee < 0) continue;
      const std::string& record = list_.input.employees[static_cast<std::size_t>(employee)];
      const std::string title = std::string(prepaid ? "HAND-WRITTEN CHECK" : "NEW PAYROLL ENTRY") +
                                ": EMPLOYEE " + std::string(Trim(DecodeEmployee(record).EmployeeNumber));
      EditEntry({prepaid ? Pass::kPrepay : Pass::kPayroll, 0}, NewEntryFor(record), employee, title, false);
    } else if (key == keys::kEnter || key == "\n") {
      if (count == 0) {
        said_ = "NO ENTRIES YET: A ADDS ONE";
        refusal_ = true;
        continue;
      }
      // A copy, because EditEntry replaces list_ once the entry is stored.
      const EntryRow row = list_.rows[static_cast<std::size_t>(bar_.at)];
      // Changing the amounts of a void would make it differ from the cheque it takes back, so it
      // can only be deleted and made again.
      if (DecodePayInput(row.entry).VoidFlag == "1") {
        said_ = "A VOID IS ITS CHECK'S AND IS NOT CHANGED: D DELETES IT";
        refusal_ = true;
        continue;
      }
      EditEntry(row.place, row.entry, EmployeeOf(row.entry, list_.input.employees),
                "PAY ENTRY: " + PlaceWords(row.place), false);
    } else if (key == "d" || key == "D") {
      Delete();
    } else if (key == "w" || key == "W") {
      Walk();
    } else if (key == "s" || key == "S") {
      Totals();
    } else if (key == "v" || key == "V") {
      Void();
    } else if (key == "p" || key == "P") {
      // False with a message is a refusal and is highlighted; false without one needs no word.
      if (!PeriodScreen(handover_, p_, said_) && !said_.empty()) refusal_ = true;
    } else {
      p_.screen.Beep();
      fresh = false;
    }
  }
}

}  // namespace

// When the period screen returns false the list is not opened, and its message, possibly empty,
// goes back to the caller in the same way as the one from Run.
std::string PayEntryScreen(const std::string& handover_file, MenuPlatform& platform) {
  std::string said;
  if (!PeriodScreen(handover_file, platform, said)) return said;
  return PayEntry(handover_file, platform).Run();
}

}  // namespace payroll::menu
