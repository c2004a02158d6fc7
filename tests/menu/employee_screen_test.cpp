// Choice 5: the employee list, the employee screen laid out by EMP and the
// year-to-date screen, driven through their keys.
#include <gtest/gtest.h>

#include "files/layout.h"
#include "files/tax.h"
#include "tests/menu/menu_fixture.h"
#include "tools/menu/editor.h"
#include "tools/menu/employee_list.h"
#include "tools/menu/employee_screen.h"
#include "tools/menu/menu_store.h"

namespace payroll::testing {
namespace {

using menu::Form;

// The position of a field of the employee screen in record order.
std::size_t EmployeeField(const std::string& name) {
  // Screen position 0 is the last entry of EMP and every other entry stands one later than in the
  // table, so EMP[0] is at position 1. Since the cursor starts at position 0 for a new employee,
  // the result is also the number of Tabs that reach the field.
  for (std::size_t k = 0; k < EMP.size(); ++k)
    if (EMP[k == 0 ? EMP.size() - 1 : k - 1].name == name) return k;
  // ADD_FAILURE does not stop the test: a misspelt name goes on as position 0, but the test is
  // already marked as failed.
  ADD_FAILURE() << "no field " << name;
  return 0;
}

// A company of these employees whose hand-over file is written; with a tax
// deposit file unless the year starts with the first run.
void Employees(Company& company, const std::vector<EmployeeRecord>& employees,
               bool year_begun = true) {
  // The hand-over is written from company.common, and its path is what each test gives to
  // MenuSession::Run.
  company.SetEmployees(employees);
  company.SetUp(0, year_begun);
  WriteHandOver(company.handover(), company.common);
}

TEST(EmployeeScreen, EveryFieldStandsWhereTheFieldTablePutsItInRecordOrder) {
  EmployeeRecord e = Hourly("101", "RAMIREZ", "11.50");
  Txt(e.Date1, "03141983");
  Num(e.Balance3, "250");
  Num(e.PhoneAreaCode, "209");
  Num(e.PhoneExchange, "555");
  Num(e.PhoneLine, "0101");  // as an import keeps it: shown as it is
  // The same encoded record fills the form and later gives the expected characters, so the
  // comparison below is with the record's own text.
  const std::string record = Encode(e);
  Form form = menu::EmployeeForm(record, {}, FixtureCommon(), false);
  ASSERT_EQ(form.fields.size(), EMP.size());
  // The index is turned as in EmployeeField: form field 0 is the last table entry, form field k is
  // entry k - 1.
  for (std::size_t k = 0; k < EMP.size(); ++k) {
    const EmpFieldSpec& spec = EMP[k == 0 ? EMP.size() - 1 : k - 1];
    const menu::ScreenField& f = form.fields[k];
    EXPECT_EQ(f.name, spec.name);
    EXPECT_EQ(f.column, spec.column) << spec.name;
    EXPECT_EQ(f.row, spec.row) << spec.name;
    EXPECT_EQ(f.width, spec.width) << spec.name;
    EXPECT_EQ(static_cast<int>(f.kind), spec.kind) << spec.name;
  }
  // The layout is checked for a filled record, for a blank one with the last argument the other
  // way, and for the year-to-date form, since labels and fields may not share a cell in any of
  // them.
  EXPECT_EQ(menu::LayoutProblem(form), std::nullopt);
  EXPECT_EQ(menu::LayoutProblem(menu::EmployeeForm(Encode(EmployeeRecord{}), {}, FixtureCommon(), true)),
            std::nullopt);
  EXPECT_EQ(menu::LayoutProblem(menu::YtdForm(Encode(ZeroYtd()), FixtureCommon(), "101 RAMIREZ")),
            std::nullopt);

  // Shown: each field's characters as the record holds them at its place.
  MemoryScreen screen;
  // One Esc is enough because no key was typed: the editor leaves without its question, the store
  // callback is not reached, and the drawn form stays on the screen to be read.
  ScriptedKeyboard keys(k::kEsc);
  menu::FormEditor editor(screen, keys, ColorsFor("COL"), form);
  EXPECT_EQ(editor.Run([](menu::FormEditor&) { return std::nullopt; }), menu::EditOutcome::kLeft);
  const Layout& layout = LayoutOf(RecordKind::kEmployee);
  // Screen columns count from 1 and string offsets from 0, hence the column less one.
  for (const menu::ScreenField& f : form.fields) {
    EXPECT_EQ(screen.RowText(f.row).substr(static_cast<std::size_t>(f.column - 1),
                                           static_cast<std::size_t>(f.width)),
              ShowField(*FindField(layout, f.name), record))
        << f.name;
  }
  // The line number keeps its leading zero here. HeldText would make " 101" of a whole number of
  // four characters, so this also shows that opening a form does not rewrite fields nobody edited.
  EXPECT_EQ(screen.RowUtf8(21).substr(0, 40), " TELEPHONE                (209) 555-0101");
  // Offset 57 is column 58. The slashes are not in the record, which holds the date as the eight
  // digits 03141983.
  EXPECT_EQ(screen.RowUtf8(7).substr(57), "HIRE DATE   03/14/1983");
  EXPECT_EQ(screen.RowUtf8(18).substr(0, 10), " MEDICAL  ");  // the company's deduction name
}

TEST(EmployeeScreen, AFieldOfEachKindIsRefusedWithItsReason) {
  Company company;
  Employees(company, {Hourly("101", "ALDER", "10.00")});
  struct Row {
    const char* field;
    std::string keys;  // typed in the field, after the fields before it left blank
    const char* why;
  };
  const Row rows[] = {
      {"EmployeeNumber", "0", "AN EMPLOYEE NUMBER IS 1 TO 9999"},
      {"EmployeeNumber", "101", "NUMBER 101 IS GIVEN TO ALDER, PAT ALREADY"},
      {"Ssn", "12345678", "NINE DIGITS, WITHOUT DASHES"},
      {"MaritalStatus", "x", "S, M OR H"},
      {"Exemptions", "1.5", "A WHOLE NUMBER: DIGITS ONLY"},
      {"PayRate1", "12345.67", "TOO LARGE: THE FIELD HOLDS 7 CHARACTERS, ITS SIGN ONE OF THEM"},
      {"PayRate2", "-1", "NOT BELOW 0"},
      {"RateType1", "U", "S OR H"},
      {"RateType2", "X", "S, H, U OR BLANK"},
      {"PayFrequency", "Q", "D, W, B, S, M, A OR BLANK"},
      {"ContractorFlag", "Y", "1 OR BLANK"},
      {"Date1Month", "13", "A MONTH IS 01 TO 12"},
      {"Date1Day", "32", "A DAY IS 01 TO 31"},
      {"Date1Year", "89", "A YEAR IS FOUR DIGITS, 1900 TO 2099"},
      {"FicaFlag", "X", "Y OR N"},
      {"ExtraFederalTax", "1.005", "AT MOST TWO DECIMALS: AMOUNTS ARE KEPT TO THE CENT"},
  };
  // Taken before the first session and compared after the last, so a write by any of the refused
  // entries below would show.
  const auto before = company.Snapshot();
  for (const Row& r : rows) {
    // Each row gets a new session: 5 opens the list, A a blank employee, the Tabs pass over the
    // blank fields, and the last Tab tries to leave the field, which is when its text is checked.
    // Blank required fields on the way do not stop the cursor; they are looked at by F10.
    MenuSession menu("5\nA" + std::string(EmployeeField(r.field), '\t') + r.keys + "\t");
    // The keys run out with the employee screen still open. That gives this exit code, and leaves
    // the message on row 24 and the cursor where the refusal put them.
    EXPECT_EQ(menu.Run(company.handover()), kExitEndOfInput);
    EXPECT_EQ(menu.screen.RowUtf8(24), r.why) << r.field << " " << r.keys;
    // The refused field keeps the cursor. The index repeats the turn made in EmployeeField, with
    // 54 for the last entry, so it holds only while EMP has 55 entries.
    EXPECT_EQ(menu.screen.row(), EMP[EmployeeField(r.field) == 0 ? 54 : EmployeeField(r.field) - 1].row);
  }
  // A day the month does not have, its month typed first.
  MenuSession day("5\nA" + std::string(EmployeeField("Date1Month"), '\t') + "2\t30\t");
  EXPECT_EQ(day.Run(company.handover()), kExitEndOfInput);
  // The year is still blank, so February is allowed its longest length: 29 would pass here and 30
  // cannot.
  EXPECT_EQ(day.screen.RowUtf8(24), "MONTH 02 HAS 29 DAYS");
  // A rate without its type, found by F10.
  MenuSession type("5\nA" + EmployeeKeys({{"EmployeeNumber", "7"}, {"LastName", "BIRCH"},
                                           {"Ssn", "123456789"}, {"MaritalStatus", "S"},
                                           {"PayRate1", "9"}}));
  // A blank rate type is valid by itself, so leaving the field says nothing; only the check of the
  // whole form at F10 sees that rate 1 is filled and its type is not.
  EXPECT_EQ(type.Run(company.handover()), kExitEndOfInput);
  EXPECT_EQ(type.screen.RowUtf8(24), "RATE 1 NEEDS ITS TYPE: S OR H");
  EXPECT_EQ(type.screen.column(), 30);
  // A date of two parts, found by F10.
  MenuSession part("5\nA" + EmployeeKeys({{"EmployeeNumber", "7"}, {"LastName", "BIRCH"},
                                           {"Ssn", "123456789"}, {"MaritalStatus", "S"},
                                           {"RateType1", "H"}, {"TerminationDateMonth", "6"},
                                           {"TerminationDateDay", "30"}}));
  // Month 6 and day 30 are each right alone and right together. The blank year makes the date
  // incomplete, which again only F10 can tell.
  EXPECT_EQ(part.Run(company.handover()), kExitEndOfInput);
  EXPECT_EQ(part.screen.RowUtf8(24), "A DATE IS MONTH, DAY AND YEAR, OR LEFT BLANK");
  EXPECT_EQ(part.screen.column(), 76);
  // The lock file may be left by a session and is no part of the company's data, so it is taken
  // out before the comparison. Erasing a name that is not in the map does nothing.
  auto after = company.Snapshot();
  after.erase("1234.LCK");
  EXPECT_EQ(after, before) << "nothing refused is stored";
}

// What the clerk types for a new employee, and the record it makes.
const std::map<std::string, std::string> kBirch = {
    {"EmployeeNumber", "7"},    {"Department", "02"},      {"LastName", "birch"},
    {"FirstName", "ANN"},       {"Street", "2 OAK ST"},    {"City", "FRESNO"},
    {"State", "CA"},            {"Zip", "93702"},          {"Ssn", "987654321"},
    {"MaritalStatus", "m"},     {"Exemptions", "2"},       {"PayRate1", "12.50"},
    {"RateType1", "h"},         {"Deduction1", "15"},      {"PayFrequency", "W"},
    {"PhoneAreaCode", "209"},   {"PhoneExchange", "555"},  {"PhoneLine", "0123"},
    {"Date1Month", "3"},        {"Date1Day", "1"},         {"Date1Year", "1989"},
};

EmployeeRecord BirchRecord() {
  EmployeeRecord e;
  Num(e.EmployeeNumber, "7");
  Txt(e.Department, "02");
  Txt(e.LastName, "birch");  // a name keeps its letters as typed
  Txt(e.FirstName, "ANN");
  Txt(e.Street, "2 OAK ST");
  Txt(e.City, "FRESNO");
  Txt(e.State, "CA");
  Txt(e.Zip, "93702");
  Txt(e.Ssn, "987654321");
  Txt(e.MaritalStatus, "M");  // a code is a capital
  Num(e.Exemptions, "2");
  Num(e.PayRate1, "12.5");  // the text form of the value, as payrun writes it
  Txt(e.RateType1, "H");
  Num(e.Deduction1, "15");
  Txt(e.PayFrequency, "W");
  Num(e.PhoneAreaCode, "209");
  Num(e.PhoneExchange, "555");
  Num(e.PhoneLine, "123");
  Txt(e.Date1, "03011989");
  Txt(e.FicaFlag, "Y");  // a new employee's, as the screen offers them
  Txt(e.SdiFlag, "Y");
  return e;
}

TEST(EmployeeScreen, AddingWritesTheRecordsAtTheNextNumberAndTheCountLast) {
  Company company;
  Employees(company, {Hourly("101", "ALDER", "10.00")});
  const auto before = company.Snapshot();
  // First a screen left: Esc, and Y since a key was typed.
  MenuSession left("5\nA7" + k::kEsc + "y" + k::kEsc + "q\n");
  // The first Esc brings the question, y leaves the form, the second Esc leaves the list and q
  // ends the menu.
  EXPECT_EQ(left.Run(company.handover()), kExitOk);
  auto after = company.Snapshot();
  after.erase("1234.LCK");
  EXPECT_EQ(after, before);

  MenuSession menu("5\nA" + EmployeeKeys(kBirch) + k::kEsc + "q\n");
  EXPECT_EQ(menu.Run(company.handover()), kExitOk) << menu.err.str();
  const CompanyFiles files = company.files();
  EXPECT_EQ(files.EmployeeCount(), 2);
  const std::string emp = ReadBytes(files.FileName(CompanyFile::kEmployee));
  ASSERT_EQ(emp.size(), 2 * EmployeeRecord::kLength);
  EXPECT_EQ(emp.substr(0, EmployeeRecord::kLength), before.at("1234.EMP"));
  // Record 2 starts one record length into the file; the bytes before it were just compared with
  // the old file and must not change.
  EXPECT_EQ(DecodeEmployee(emp.substr(EmployeeRecord::kLength)), BirchRecord());
  const std::string ytd = ReadBytes(files.FileName(CompanyFile::kYtd));
  // An employee added without F2 still gets a year-to-date record, all spaces, so that record n of
  // both files belongs to the same employee.
  EXPECT_EQ(ytd, before.at("1234.YTD") + std::string(YtdRecord::kLength, ' '));
  EXPECT_EQ(ReadBytes(files.FileName(CompanyFile::kEmployeeWork)), emp);
  EXPECT_EQ(ReadBytes(files.FileName(CompanyFile::kYtdWork)), ytd);
  // The employee count has changed, so the control file is compared only from byte 12 on, where
  // everything must be as before.
  EXPECT_EQ(ReadBytes(files.FileName(CompanyFile::kControl)).substr(12),
            before.at("1234.KEY").substr(12));
  EXPECT_TRUE(menu.Showed("EMPLOYEE 7 IS ADDED AS RECORD 2"));
}

TEST(EmployeeScreen, ANumberTakenWhileTheScreenWasOpenIsRefusedAndNothingIsWritten) {
  Company company;
  Employees(company, {Hourly("101", "ALDER", "10.00")});
  // Another program adds employee 7 while the clerk types.
  const auto other = [&] {
    // The hook rewrites the employees behind the open form. The form let the 7 pass when the clerk
    // left the field, so the refusal has to come from a second look at the file when F10 stores.
    company.SetEmployees({Hourly("101", "ALDER", "10.00"), Hourly("7", "CEDAR", "9.00")});
  };
  MenuSession menu("5\nA" + EmployeeKeys(kBirch), 10, other);
  EXPECT_EQ(menu.Run(company.handover()), kExitEndOfInput);
  EXPECT_EQ(menu.screen.RowUtf8(24), "NUMBER 7 IS GIVEN TO CEDAR, PAT ALREADY");
  EXPECT_EQ(menu.screen.row(), 5);
  // Two, not three: the other program's employee is counted and Birch is not. Record 2, where
  // Birch would have gone, still holds Cedar.
  EXPECT_EQ(company.files().EmployeeCount(), 2);
  EXPECT_EQ(DecodeEmployee(company.files().Open(CompanyFile::kEmployee).Read(2)).LastName,
            "CEDAR          ");
}

TEST(EmployeeScreen, AFullCompanyTakesNoMoreEmployees) {
  Company company;
  std::vector<EmployeeRecord> staff;
  for (int n = 1; n <= 500; ++n) staff.push_back(Hourly(std::to_string(n), "STAFF", "8.00"));
  Employees(company, staff);
  MenuSession menu("5\nA" + k::kEsc + "q\n");
  // A opens no form here, so the single Esc leaves the list and q reaches the menu. Had a form
  // opened, that Esc would have closed only the form.
  EXPECT_EQ(menu.Run(company.handover()), kExitOk);
  EXPECT_TRUE(menu.Showed("THE COMPANY HAS 500 EMPLOYEES, THE MOST A PAYROLL RUN TAKES"));
  EXPECT_EQ(company.files().EmployeeCount(), 500);
}

TEST(EmployeeScreen, AChangeIsSetOnTheRecordAsAnotherProgramLeftIt) {
  Company company;
  Employees(company, {Hourly("101", "ALDER", "10.00"), Hourly("102", "BIRCH", "12.00")});
  // While the screen is open, a payroll run's master update lowers the
  // balance of deduction 3.
  const auto payrun = [&] {
    // Only the employee file is written, not its work copy, and only after the form has read the
    // record with the old balance.
    EmployeeRecord birch = Hourly("102", "BIRCH", "12.00");
    Num(birch.Balance3, "75");
    company.files().Open(CompanyFile::kEmployee).Write(2, Encode(birch));
  };
  // The second employee; from the department (the number is fixed) to rate 1.
  const std::string keys = "5\n" + k::kDown + "\n" +
                           std::string(EmployeeField("PayRate1") - 1, '\t') + "12.25" + k::kF10 +
                           k::kEsc + "q\n";
  // The cursor starts on the department, position 1, because the number of a stored employee is
  // fixed; that is why the keys hold one Tab less than the position of PayRate1.
  MenuSession menu(keys, 6, payrun);
  EXPECT_EQ(menu.Run(company.handover()), kExitOk) << menu.err.str();
  // The wanted record joins both changes: balance 75 from the file and rate 12.25 from the clerk.
  // Writing back the whole record as the form first read it would undo the payroll run's balance.
  EmployeeRecord want = Hourly("102", "BIRCH", "12.00");
  Num(want.Balance3, "75");
  Num(want.PayRate1, "12.25");
  const CompanyFiles files = company.files();
  EXPECT_EQ(DecodeEmployee(files.Open(CompanyFile::kEmployee).Read(2)), want);
  EXPECT_EQ(DecodeEmployee(files.Open(CompanyFile::kEmployee).Read(1)), Hourly("101", "ALDER", "10.00"));
  // The hook left the work copy behind, so equal files show that the store brings over the whole
  // record, not just the field the clerk changed.
  EXPECT_EQ(ReadBytes(files.FileName(CompanyFile::kEmployeeWork)),
            ReadBytes(files.FileName(CompanyFile::kEmployee)));
  EXPECT_TRUE(menu.Showed("EMPLOYEE 102 IS STORED"));
}

// The keys of the year-to-date screen: the gross of quarters 1 and 2, and
// the first deduction of quarter 1 (the 41st field a clerk reaches).
std::string YtdKeys() { return "1000\t500.5\t" + std::string(38, '\t') + "25" + k::kF10; }

TEST(EmployeeScreen, F2EntersTheYearToDateOfAnEmployeeStoredWithHim) {
  Company company;
  Employees(company, {Hourly("101", "ALDER", "10.00")});
  // F2 from the first field of the new employee, the figures kept (F10),
  // then F10 on the employee screen stores him with them.
  std::string keys = "5\nA" + EmployeeKeys(kBirch);
  // The keys of EmployeeKeys end with F10. The year-to-date keys go in just before it, so their
  // own F10 closes the year-to-date screen and the last one stores the employee.
  keys.insert(keys.size() - k::kF10.size(), k::kF2 + YtdKeys());
  MenuSession menu(keys + k::kEsc + "q\n");
  EXPECT_EQ(menu.Run(company.handover()), kExitOk) << menu.err.str();
  const YtdRecord y = DecodeYtd(company.files().Open(CompanyFile::kYtd).Read(2));
  YtdRecord want;  // all blank but what was entered, and the year's sums
  Num(want.GrossQ[0], "1000");
  Num(want.GrossQ[1], "500.5");
  // The year's sum is not typed: 1000 + 500.5 = 1500.5, worked out from the quarters.
  Num(want.GrossYtd, "1500.5");
  want.Deduction1Q[0] = 25;
  want.Deduction1Ytd = 25;
  // The text amounts end at byte 378. The deductions after them are four-byte singles and are
  // compared byte by byte below, because a quarter left blank is stored as spaces, which are not
  // the bytes of the number zero.
  EXPECT_EQ(Encode(y).substr(0, 378), Encode(want).substr(0, 378));
  // Twenty bytes for the first deduction: quarter 1 in 4, three blank quarters in 12 and the year
  // in 4.
  EXPECT_EQ(Encode(y).substr(378, 20), EncodeSingle(25) + std::string(12, ' ') + EncodeSingle(25));
  EXPECT_EQ(Encode(y).substr(398), std::string(60, ' '));
  EXPECT_EQ(ReadBytes(company.files().FileName(CompanyFile::kYtdWork)),
            ReadBytes(company.files().FileName(CompanyFile::kYtd)));
}

TEST(EmployeeScreen, F2OnAStoredEmployeeStoresHisYearToDateAndShowsTheSums) {
  Company company;
  Employees(company, {Hourly("101", "ALDER", "10.00")});
  const std::string employee = ReadBytes(company.files().FileName(CompanyFile::kEmployee));
  // Two Tabs reach quarter 3. The Tab after 800 leaves the field, which is when the sum is brought
  // up to date, and no F10 follows.
  MenuSession menu("5\n\n" + k::kF2 + "\t\t800\t\t");
  EXPECT_EQ(menu.Run(company.handover()), kExitEndOfInput);
  // Quarter 3 is 800, the year 800: shown before anything is stored.
  std::string gross = " GROSS PAY" + std::string(70, ' ');
  // Each amount is nine characters wide, right-aligned, and the columns are twelve apart: four
  // quarters, then the year at column 68.
  for (auto [column, text] : {std::pair{20, "        0"}, {32, "        0"}, {44, "      800"},
                              {56, "        0"}, {68, "      800"}})
    gross.replace(static_cast<std::size_t>(column - 1), 9, text);
  EXPECT_EQ(menu.screen.RowText(6), gross);
  // For an employee already in the file, F10 on this screen writes the year to date at once. The
  // two Esc then leave the employee screen, which has no change to ask about, and the list.
  MenuSession stored("5\n\n" + k::kF2 + "\t\t800" + k::kF10 + k::kEsc + k::kEsc + "q\n");
  EXPECT_EQ(stored.Run(company.handover()), kExitOk) << stored.screen.Dump();
  const YtdRecord y = DecodeYtd(company.files().Open(CompanyFile::kYtd).Read(1));
  EXPECT_EQ(y.GrossQ[2], "      800");
  EXPECT_EQ(y.GrossYtd, "      800");
  EXPECT_EQ(y.GrossQ[0], "        0");  // the fields not typed over keep their form
  // Storing the year to date must not touch the employee file.
  EXPECT_EQ(ReadBytes(company.files().FileName(CompanyFile::kEmployee)), employee);
}

TEST(EmployeeScreen, BeforeTheYearHasBegunF2SaysTheFirstRunStartsItAtZero) {
  Company company;
  // With false the year has not begun, so there are no year-to-date figures to enter yet.
  Employees(company, {Hourly("101", "ALDER", "10.00")}, false);
  MenuSession menu("5\n\n" + k::kF2);
  EXPECT_EQ(menu.Run(company.handover()), kExitEndOfInput);
  EXPECT_EQ(menu.screen.RowUtf8(24),
            "THE FIRST RUN STARTS THE YEAR AT ZERO: THE YEAR TO DATE IS ENTERED DURING 1989");
  // The title is still the employee screen's, so F2 opened nothing. Its 12 characters are centred
  // on 80 columns: (80 - 12) / 2 = 34.
  EXPECT_EQ(menu.screen.RowText(2).find("EMPLOYEE 101"), 34u) << menu.screen.Dump();
}

TEST(EmployeeList, AScreenAtATimeFoundByNumberOrName) {
  Company company;
  std::vector<EmployeeRecord> staff;
  // Numbers run from 101 to 120 and the one other name, WOLFE, is number 119 at index 18, so each
  // search below has one right answer.
  for (int n = 1; n <= 20; ++n) staff.push_back(Hourly(std::to_string(100 + n), n == 19 ? "WOLFE" : "STAFF", "8.00"));
  Txt(staff[4].TerminationDate, "06301989");
  Employees(company, staff);
  MenuSession page("5\n" + k::kPageDown);
  EXPECT_EQ(page.Run(company.handover()), kExitEndOfInput);
  // A page holds 17 employees, on rows 6 to 22, so the second page starts with the 18th, number
  // 118.
  EXPECT_EQ(page.screen.RowUtf8(4), "20 EMPLOYEES, 18 TO 20 SHOWN");
  EXPECT_EQ(page.screen.RowUtf8(6), "   118  STAFF, PAT Q                     01        8.00  H     W");
  MenuSession first("5\n");
  EXPECT_EQ(first.Run(company.handover()), kExitEndOfInput);
  // Number 105 is at index 4 and so on row 6 + 4 = 10; it is the one given a termination date.
  EXPECT_EQ(first.screen.RowUtf8(10),
            "   105  STAFF, PAT Q                     01        8.00  H     W    06/30/1989");
  EXPECT_EQ(first.screen.Cell(6, 1).bg, ColorsFor("COL").selection_bg);

  const auto records = menu::ReadEmployees(company.handover()).records;
  struct Row {
    const char* text;
    long after;
    long found;
  };
  // Results are indexes from 0, and -1 when nothing fits or the text is empty. A name is matched
  // by its beginning in either case of letters. The search starts behind the given index and goes
  // round the end: STAFF after 2 gives 3, and after 19, the last, gives 0.
  const Row rows[] = {{"105", 0, 4}, {"wol", 0, 18}, {"STAFF", 2, 3}, {"STAFF", 19, 0},
                      {"999", 0, -1}, {"", 0, -1}};
  for (const Row& r : rows) EXPECT_EQ(menu::FindEmployee(records, r.text, r.after), r.found) << r.text;
  MenuSession found("5\nfwol\n");
  EXPECT_EQ(found.Run(company.handover()), kExitEndOfInput);
  // The list scrolls just far enough to show the find: index 18 lands on row 22, the last of the
  // page, with index 2 on row 6.
  EXPECT_EQ(found.screen.Cell(6 + 18 - 2, 1).bg, ColorsFor("COL").selection_bg) << found.screen.Dump();
}

TEST(EmployeeList, ADamagedEmployeeFileIsNamedAndTheMenuGoesBackToItsScreen) {
  Company company;
  Employees(company, {Hourly("101", "ALDER", "10.00")});
  // The count in the control file no longer agrees with the length of the employee file, which is
  // the damage the list has to notice.
  company.files().WriteControlRecord(1, 3, "");  // three counted, one there
  MenuSession menu("5\n");
  // The list gives up and control returns to the menu. The keys run out at its prompt, which is an
  // ordinary end, unlike running out inside a screen.
  EXPECT_EQ(menu.Run(company.handover()), kExitOk);
  const std::string shown = menu.screen.Dump();
  EXPECT_NE(shown.find("1234.EMP"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Choice:"), std::string::npos);
}

}  // namespace
}  // namespace payroll::testing
