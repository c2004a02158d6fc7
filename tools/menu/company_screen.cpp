/*
 * Builds the screen for a company's settings and carries its values between a common block and the
 * typed text. CompanyForm lays out the fields, ties checks to them and fills them from a block;
 * ApplyCompanyForm takes the same path backwards. Two screens run such a form in a FormEditor
 * whose callback does the storing: one creates a company from default values, the other updates an
 * existing one. The callback returns a refusal, tied to a field where one is known, or nothing on
 * success. The year's start travels outside the block, through StartOf, and the check number is
 * held in the block as one less than the number shown.
 */
#include "tools/menu/company_screen.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "files/company.h"
#include "files/printer_check.h"
#include "frame/colors.h"
#include "frame/numbers.h"
#include "frame/replace_file.h"
#include "frame/rules89.h"
#include "frame/text.h"
#include "tools/menu/editor.h"

namespace payroll::menu {

namespace {

// Left fields start at column 24 and right labels at 42, so a row with a right-hand field leaves
// its left field at most 18 columns. The 30-wide name and address fields run past column 42 and
// need their rows to themselves.
constexpr int kLeftLabel = 2;
constexpr int kLeftField = 24;
constexpr int kRightLabel = 42;
constexpr int kRightField = 62;
// The deduction names as the ledger summary and the stubs print them.
constexpr int kDeductionNameWidth = 15;
// Starting at column 24, a device field of 56 ends exactly at 80. NewCompanyBlock uses the same
// limit, so a default device never exceeds its field.
constexpr int kDeviceWidth = 56;

constexpr std::string_view kStartOf1989 = "START OF 1989";
constexpr std::string_view kDuring1989 = "DURING 1989";
constexpr std::string_view kDuringNote =
    "THE QUARTER'S RECORD OF DEPOSITS STARTS WITH THE FIRST RUN";

// Picks the numeric members shown as percentages. A further numeric member on the screen would
// have to be handled here or in CompanyForm: otherwise its field stays empty, and applying the
// whole form would write 0 to the block.
bool IsRate(std::string_view name) { return name == "SuiRate" || name == "TrainingTaxRate"; }

// An empty text passes here, since the loop finds nothing to object to; the field's required flag
// covers that case. Dots and slashes are refused, so the number can't add an extension or a folder
// to the file names built from it.
Refusal AccountCheck(std::string_view text, const Form&) {
  for (char c : text)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
          c == '_'))
      return "LETTERS, DIGITS, - AND _ ONLY: IT NAMES THE COMPANY'S FILES";
  return std::nullopt;
}

// The scan has to cover the whole text, so trailing characters such as the sign in "3.4%" are
// refused. 99.999 passes and 100 does not, which keeps the stored fraction below 1 and to five
// decimals at most.
Refusal PercentCheck(std::string_view text, const Form&) {
  const DecimalScan s = ScanDecimal(text);
  if (s.length != text.size() || s.negative) return "A PERCENTAGE FROM 0 TO BELOW 100, SUCH AS 3.4";
  if (s.decimals > 3) return "AT MOST THREE DECIMALS";
  if (ReadNumber(text) >= 100) return "A RATE IS BELOW 100 %";
  return std::nullopt;
}

// Digits and length are tested before the value is read. "00001" passes but "00000" is refused:
// ApplyCompanyForm stores the number less one, so the smallest entry, 1, becomes "00000" and
// nothing goes negative.
Refusal ChequeNumberCheck(std::string_view text, const Form&) {
  const bool digits = !text.empty() && text.size() <= 5 &&
                      text.find_first_not_of("0123456789") == std::string_view::npos;
  if (!digits || ReadNumber(text) < 1) return "A CHECK NUMBER IS 1 TO 99999";
  return std::nullopt;
}

// Derives the two display fields from the Start code. A code other than S or D blanks both, so no
// old wording stays beside an unfinished entry.
void ShowStart(Form& form) {
  const bool during = form.Text("Start") == "D";
  form.Set("StartName", during ? kDuring1989 : form.Text("Start") == "S" ? kStartOf1989 : "");
  form.Set("StartNote", during ? kDuringNote : "");
}

long ChequeValue(std::string_view text) { return static_cast<long>(ReadNumber(text)); }

}  // namespace

// Moves the decimal point two places in the text instead of multiplying by 100, which could bring
// in binary rounding digits. For 0.034 the parts are "0" and "034"; two digits move over to give
// "003" and "4", and the result is "3.4". If the number doesn't fit the buffer, the text is empty
// and the result is "0".
std::string PercentText(double fraction) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, fraction, std::chars_format::fixed);
  const std::string text(buf, r.ec == std::errc() ? r.ptr : buf);
  const std::size_t point = text.find('.');
  std::string whole = text.substr(0, point);
  std::string decimals = point == std::string::npos ? "" : text.substr(point + 1);
  // Pads to two decimals so that there are always two digits to move: 0.5 becomes "50" here and
  // ends as "50" per cent.
  decimals.resize(std::max<std::size_t>(decimals.size(), 2), '0');
  whole += decimals.substr(0, 2);
  decimals.erase(0, 2);
  // Strips leading zeros but keeps the last digit. For 0.001 the whole part is "000", the search
  // finds nothing, and the minimum stops the erase at one "0", giving "0.1".
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
  while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
  return decimals.empty() ? whole : whole + "." + decimals;
}

// The reverse of PercentText, again by moving the point in the text, so that the fraction is
// parsed straight from its decimal digits. "3.4" is padded to "003", split into "0" and "03", and
// becomes "0.034"; "12.5" becomes "0.125". Text that can't be parsed gives 0, so the field's check
// has to come first.
double FractionOfPercent(std::string_view percent) {
  const std::string_view t = Trim(percent);
  const std::size_t point = t.find('.');
  std::string whole(t.substr(0, point));
  const std::string decimals = point == std::string_view::npos ? "" : std::string(t.substr(point + 1));
  // Three digits leave at least one before the point once two have moved behind it.
  if (whole.size() < 3) whole.insert(0, 3 - whole.size(), '0');
  const std::string fraction =
      whole.substr(0, whole.size() - 2) + "." + whole.substr(whole.size() - 2) + decimals;
  return ParseDecimal(fraction).value_or(0);
}

// The data path must end in a separator, because the printer file names are appended to it
// directly.
CommonBlock NewCompanyBlock(const std::string& data_path, const std::string& program_path) {
  CommonBlock b;
  b.SuiRate = 0.034;  // the rate of a new employer in California
  b.TrainingTaxRate = 0.001;
  b.NormalPitch = "\x12";      // the usual dot-matrix printer's 10 characters an inch
  b.CompressedPitch = "\x0F";  // and its 17.1
  b.ProgramPath = program_path;
  b.DataPath = data_path;
  b.ColourFlag = "COL";
  // Printer files in the data folder, unless the folder's name is too long
  // for the field: then the clerk names them.
  for (auto [member, file] : {std::pair{&CommonBlock::ReportPrinterDevice, "REPORT.PRN"},
                              std::pair{&CommonBlock::ChequePrinterDevice, "CHECKS.PRN"}}) {
    // Both file names have 10 characters, so a data path of up to 46 fits and a longer one leaves
    // both devices as the new block has them.
    const std::string device = data_path + file;
    if (device.size() <= static_cast<std::size_t>(kDeviceWidth)) b.*member = device;
  }
  b.ChequeStock = "C";
  // The block holds the number before the next check, so "00000" makes the screen offer 00001.
  b.ChequeNumber = "00000";
  return b;
}

// Works in three steps: the table becomes fields with their checks, the fields are filled from the
// block, and the check number and year's start, which need their own conversion, are set last.
Form CompanyForm(const CommonBlock& block, bool new_company, YearStart start,
                 bool start_can_change, const std::string& handover_file) {
  Form form;
  form.title = new_company ? "NEW COMPANY" : "COMPANY " + block.AccountNumber;
  form.keys = "ENTER/TAB NEXT   UP/SHIFT-TAB PREVIOUS   F10 STORE   ESC LEAVE WITHOUT STORING";

  struct Row {
    const char* name;
    int row;
    bool right;  // in the right half
    int width;
    const char* label;
    const char* help;
  };
  // The names are keys, not just labels: FindCommonMember uses them to reach the block, and the
  // name tests below choose the checks. Changing one here alone would cut the field off from its
  // value or its check.
  const Row rows[] = {
      {"AccountNumber", 5, false, 6, "ACCOUNT NUMBER",
       "NAMES THE COMPANY'S FILES (1234 GIVES 1234.EMP): LETTERS AND DIGITS, AT MOST 6"},
      {"CompanyName", 6, false, 30, "COMPANY NAME", "THE EMPLOYER'S NAME AS THE FORMS AND CHECKS PRINT IT"},
      {"FederalId", 7, false, 12, "FEDERAL ID", "THE FEDERAL EMPLOYER IDENTIFICATION NUMBER, SUCH AS 94-1234567"},
      {"StateId", 7, true, 12, "STATE ID", "THE STATE EMPLOYER ACCOUNT NUMBER, SUCH AS 123-4567-8"},
      {"SuiRate", 8, false, 6, "SUI RATE %",
       "THE STATE UNEMPLOYMENT INSURANCE RATE IN PER CENT, SUCH AS 3.4"},
      {"TrainingTaxRate", 8, true, 6, "TRAINING TAX %",
       "THE EMPLOYMENT TRAINING TAX RATE IN PER CENT, SUCH AS 0.1"},
      {"PayCycle", 9, false, 1, "PAY CYCLE",
       "W WEEKLY  B BI-WEEKLY  S SEMI-MONTHLY  M MONTHLY  A ANNUALLY"},
      {"CompanyAddress1", 10, false, 30, "ADDRESS LINE 1", "THE FIRST LINE OF THE COMPANY'S ADDRESS"},
      {"CompanyAddress2", 11, false, 30, "ADDRESS LINE 2", "THE SECOND LINE OF THE ADDRESS"},
      {"CompanyAddress3", 12, false, 30, "ADDRESS LINE 3", "THE THIRD LINE OF THE ADDRESS"},
      {"CompanyPhone", 13, false, 14, "TELEPHONE", "THE COMPANY'S TELEPHONE NUMBER"},
      {"ColourFlag", 14, false, 3, "COLOUR DISPLAY", "COL A COLOUR DISPLAY   BLANK A MONOCHROME ONE"},
      {"ReportPrinterDevice", 15, false, kDeviceWidth, "REPORT PRINTER",
       "LPT1, LPT2: A PRINTER PORT   COM1:1200,N,8,1,: A SERIAL PORT   ANY OTHER: A FILE"},
      {"ChequePrinterDevice", 16, false, kDeviceWidth, "CHECK PRINTER",
       "LPT1, LPT2: A PRINTER PORT   COM1:1200,N,8,1,: A SERIAL PORT   ANY OTHER: A FILE"},
      {"DeductionName1", 17, false, kDeductionNameWidth, "DEDUCTION 1 NAME",
       "THE NAME THE STUBS PRINT; ONLY DEDUCTIONS 3 AND 4 CAN BE A 401 PLAN"},
      {"DeductionName2", 17, true, kDeductionNameWidth, "DEDUCTION 2 NAME",
       "THE NAME THE STUBS PRINT; ONLY DEDUCTIONS 3 AND 4 CAN BE A 401 PLAN"},
      {"DeductionName3", 18, false, kDeductionNameWidth, "DEDUCTION 3 NAME",
       "A NAME HOLDING 401 MAKES THE DEDUCTION A 401 PLAN DEDUCTION"},
      {"DeductionName4", 18, true, kDeductionNameWidth, "DEDUCTION 4 NAME",
       "A NAME HOLDING 401 MAKES THE DEDUCTION A 401 PLAN DEDUCTION"},
      {"ChequeStock", 19, false, 1, "CHECK STOCK",
       "C CHECK FORMS, A STUB WITH ITS CHECK   S STUBS ONLY"},
      {"FirstCheque", 20, false, 5, new_company ? "FIRST CHECK NUMBER" : "NEXT CHECK NUMBER",
       "THE NUMBER PRINTED ON THE FIRST CHECK OF THE NEXT PAYROLL RUN"},
      {"Start", 21, false, 1, "PAYROLL STARTS",
       "S START OF 1989: THE FIRST RUN STARTS THE YEAR  D DURING 1989: YEAR TO DATE KEPT"},
  };
  for (const Row& r : rows) {
    ScreenField f;
    f.name = r.name;
    f.row = r.row;
    f.column = r.right ? kRightField : kLeftField;
    f.width = r.width;
    f.label = r.label;
    f.label_column = r.right ? kRightLabel : kLeftLabel;
    f.help = r.help;
    const std::string_view name = r.name;
    if (name == "AccountNumber") {
      f.check = AccountCheck;
      f.required = true;
      f.upper = true;
      // The account number names the company's files, so it can be typed only while the company is
      // being created.
      f.fixed = !new_company;
    } else if (IsRate(name)) {
      f.check = PercentCheck;
      f.required = true;
    } else if (name == "PayCycle") {
      f.check = OneOf("WBSMA", "W, B, S, M OR A");
      f.required = f.upper = true;
    } else if (name == "ColourFlag") {
      f.check = [](std::string_view t, const Form&) -> Refusal {
        return t == "COL" ? Refusal() : Refusal("COL OR BLANK");
      };
      f.upper = true;
    } else if (name == "ReportPrinterDevice" || name == "ChequePrinterDevice") {
      f.required = true;
      // The block and the hand-over file name are captured by value, since the form is returned
      // and outlives this call's arguments. The check tests a copy of the block with the whole
      // form applied, so the other fields count as they are typed now, not as they were loaded.
      f.check = [member = std::string(name), block, handover_file](std::string_view t,
                                                                   const Form& now) -> Refusal {
        CommonBlock b = block;
        ApplyCompanyForm(now, b);
        // The device as typed, in the member the programs will print with;
        // the screen names the file it would destroy by its own name.
        b.*FindCommonMember(member)->text = std::string(t);
        const std::optional<PrinterConflict> c = FindPrinterConflict(b, member, handover_file);
        if (!c) return Refusal();
        return "THAT IS " + UpperAscii(c->what) + " " +
               std::filesystem::path(c->file).filename().string() +
               ": PRINTING THERE WOULD DESTROY IT";
      };
    } else if (name == "ChequeStock") {
      f.check = OneOf("CS", "C OR S");
      f.required = f.upper = true;
    } else if (name == "FirstCheque") {
      f.check = ChequeNumberCheck;
      f.required = true;
    } else if (name == "Start") {
      f.check = OneOf("SD", "S OR D");
      f.required = f.upper = true;
      f.fixed = !start_can_change;
    } else if (name == "CompanyName") {
      f.required = true;
    }
    form.Add(std::move(f));
  }
  // The wording sits on the Start row, two columns past its one-letter field. Its width is that of
  // "START OF 1989", the longer of the two texts. Both display fields are fixed, so only ShowStart
  // changes them.
  ScreenField start_name;
  start_name.name = "StartName";
  start_name.row = 21;
  start_name.column = kLeftField + 2;
  start_name.width = static_cast<int>(kStartOf1989.size());
  start_name.fixed = true;
  form.Add(start_name);
  ScreenField note;
  note.name = "StartNote";
  note.row = 22;
  note.column = kLeftLabel;
  note.width = static_cast<int>(kDuringNote.size());
  note.fixed = true;
  form.Add(note);

  // Fields with no member in the block, such as the display fields, are passed over here.
  for (const ScreenField& f : form.fields) {
    if (const CommonMember* m = FindCommonMember(f.name)) {
      if (m->text) {
        form.Set(f.name, block.*m->text);
      } else if (IsRate(f.name)) {
        form.Set(f.name, PercentText(block.*m->number));
      }
    }
  }
  std::string cheque;
  if (new_company) {
    // The block's number is the one before the first check, so "00000" is shown as "00001".
    cheque = ZeroPad(ChequeValue(block.ChequeNumber) + 1, 5);
  } else {
    try {
      cheque = NextRunChequeNumber(block);
    } catch (const PayrollError&) {
      cheque.clear();  // no number left after the last one: the clerk sets a new series
    }
  }
  form.Set("FirstCheque", cheque);
  form.Set("Start", start == YearStart::kDuring1989 ? "D" : "S");
  // Called once directly to fill the wording for the initial code, then given to the form as its
  // change hook.
  ShowStart(form);
  form.changed = ShowStart;
  return form;
}

// Anything other than D counts as the start of 1989, even an empty field, which ShowStart would
// leave without wording.
YearStart StartOf(const Form& form) {
  return form.Text("Start") == "D" ? YearStart::kDuring1989 : YearStart::kStartOf1989;
}

// With `shown`, fields are compared by index, so both forms must have the same fields in the same
// order. Unchanged fields leave the block's own value alone, which preserves anything written to
// it since the form was loaded. Start is not applied here; callers pass it on through StartOf.
void ApplyCompanyForm(const Form& form, CommonBlock& block, const Form* shown) {
  for (std::size_t i = 0; i < form.fields.size(); ++i) {
    if (shown && form.Held(i) == shown->Held(i)) continue;
    const std::string& name = form.fields[i].name;
    const CommonMember* m = FindCommonMember(name);
    if (name == "FirstCheque") {
      // An entry of 101 is stored as "00100". An empty field keeps the block's number rather than
      // turning into -1.
      if (!form.Text(i).empty()) block.ChequeNumber = ZeroPad(ChequeValue(form.Text(i)) - 1, 5);
    } else if (m && m->number) {
      block.*m->number = FractionOfPercent(form.Text(i));
    } else if (m && m->text) {
      block.*m->text = name.starts_with("DeductionName") ? form.Held(i) : form.Text(i);
    }
  }
}

bool NewCompanyScreen(const std::string& handover_file, MenuPlatform& platform) {
  // The path is made absolute first, because the folder is stored in the block as its data path
  // and must not depend on the directory the program was started in.
  const std::filesystem::path folder =
      std::filesystem::absolute(handover_file).lexically_normal().parent_path();
  const CommonBlock base = NewCompanyBlock(folder.string() + "/", platform.program_path);
  Form form = CompanyForm(base, true, YearStart::kStartOf1989, true, handover_file);
  FormEditor editor(platform.screen, platform.keys, ColorsFor(base.ColourFlag), form);
  // Each attempt starts from a fresh copy of the base block, so a refused attempt leaves nothing
  // behind for the next. A MenuRefusal keeps the name of its field; another PayrollError comes
  // back with an empty one.
  const EditOutcome outcome = editor.Run([&](FormEditor&) -> std::optional<FieldRefusal> {
    CommonBlock block = base;
    ApplyCompanyForm(form, block);
    try {
      CreateCompany(handover_file, block, StartOf(form));
    } catch (const MenuRefusal& r) {
      return FieldRefusal{r.field(), r.what()};
    } catch (const PayrollError& e) {
      return FieldRefusal{"", e.what()};
    }
    return std::nullopt;
  });
  return outcome == EditOutcome::kStored;
}

// Loads the company, lets the clerk edit a copy of the form, and writes back only the differences.
// If loading fails, the error's text is returned for the main screen and no editor opens.
std::string CompanySettingsScreen(const std::string& handover_file, MenuPlatform& platform) {
  CommonBlock block;
  std::optional<Form> loaded;
  try {
    // The reader lives only inside this try block, so it is gone before the clerk starts editing.
    const CompanyRead read(handover_file);
    block = read.block();
    loaded = CompanyForm(block, false, CurrentYearStart(read.files()),
                             YearStartCanChange(read.files()), handover_file);
  } catch (const PayrollError& e) {
    return e.what();
  }
  // This copy is never edited: it is the baseline for both the questions asked and the members
  // written.
  const Form shown = *loaded;
  Form form = shown;
  FormEditor editor(platform.screen, platform.keys, ColorsFor(block.ColourFlag), form);
  const auto changed = [&](std::string_view name) { return form.Held(name) != shown.Held(name); };
  const EditOutcome outcome = editor.Run([&](FormEditor& ed) -> std::optional<FieldRefusal> {
    // Asked before the company is held: nobody waits on the clerk's answer.
    if (changed("PayCycle") &&
        !ed.AskYes("PAY CYCLE " + shown.Text("PayCycle") + " BECOMES " + form.Text("PayCycle") +
                   " FOR EVERY EMPLOYEE WITHOUT A FREQUENCY. STORE IT? (Y/N)"))
      return FieldRefusal{"PayCycle", "NOTHING WAS STORED"};
    // Each changed name gets its own question, and the first No ends the attempt on that field.
    // Since every question comes before the write begins, a No leaves the company untouched.
    for (int k = 1; k <= 4; ++k) {
      const std::string name = "DeductionName" + std::to_string(k);
      if (!changed(name)) continue;
      // Only deductions 3 and 4 can be plans, so a name such as "401K" is announced as a plan
      // there but not for 1 or 2.
      const bool plan = k >= 3 && IsPlanDeduction(form.Text(name));
      if (!ed.AskYes("DEDUCTION " + std::to_string(k) + " IS NOW " +
                     (form.Text(name).empty() ? std::string("UNNAMED") : form.Text(name)) +
                     (plan ? ", A 401 PLAN" : "") + ". STORE IT? (Y/N)"))
        return FieldRefusal{name, "NOTHING WAS STORED"};
    }
    try {
      CompanyWrite write(handover_file);
      // Compared with the block as the write sees it, not as the screen loaded it, so a payroll
      // run made in the meantime counts. If the next number is now 00120, then 119 is refused and
      // 120 accepted. The test comes before both updates, so a refusal here stores nothing.
      if (changed("FirstCheque")) {
        const long next = ChequeValue(NextRunChequeNumber(write.block()));
        if (ChequeValue(form.Text("FirstCheque")) < next)
          return FieldRefusal{"FirstCheque", "CHECK NUMBERS BELOW " + ZeroPad(next, 5) +
                                                 " ARE USED ALREADY; THE NEXT CAN ONLY BE LATER"};
      }
      if (changed("Start")) SetYearStart(write, StartOf(form));
      // Passing the baseline limits the update to the fields the clerk changed; the rest of the
      // hand-over block keeps its current values.
      write.UpdateHandOver([&](CommonBlock& b) { ApplyCompanyForm(form, b, &shown); });
    } catch (const MenuRefusal& r) {
      return FieldRefusal{r.field(), r.what()};
    } catch (const PayrollError& e) {
      return FieldRefusal{"", e.what()};
    }
    return std::nullopt;
  });
  // Leaving without storing returns an empty message.
  return outcome == EditOutcome::kStored ? "THE COMPANY SETTINGS ARE STORED" : "";
}

}  // namespace payroll::menu
