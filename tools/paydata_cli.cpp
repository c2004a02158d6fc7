/*
 * Runs one paydata command from its argument list and turns the outcome into an exit status.
 * RunPaydata picks the command by its first argument; the command's function sorts the rest with
 * ParseOptions, answers --help at once, checks the number of arguments, and only then opens files.
 * Commands on a company's files build a CompanyFiles and hold a CompanyLock until they return,
 * shared for reading and exclusive for import. Results go to io.out, while complaints travel as
 * exceptions to RunPaydata, which writes them to io.err. A UsageError there means wrong arguments;
 * another std::exception means that the command could not do its work.
 */
#include "tools/paydata_cli.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>

#include "files/company.h"
#include "files/company_lock.h"
#include "files/record_file.h"
#include "frame/common.h"
#include "frame/errors.h"
#include "frame/replace_file.h"
#include "files/change_journal.h"
#include "payrun/preview.h"
#include "tools/paydata_commands.h"
#include "tools/paydata_demo.h"
#include "tools/menu/main_menu.h"
#include "tools/print/print_file.h"
#include "tools/print/printout.h"

namespace payroll::paydata {

namespace {

// Wrong arguments, as opposed to bad data: RunPaydata catches it ahead of std::exception, answers
// with kExitUsage and points to the help of the command it carries. It derives from
// std::runtime_error, so a handler for that or for std::exception placed before it would take it
// first and lose both.
class UsageError : public std::runtime_error {
 public:
  UsageError(std::string command, const std::string& what)
      : std::runtime_error(what), command_(std::move(command)) {}
  const std::string& command() const { return command_; }

 private:
  // Empty when the mistake belongs to no known command, such as a misspelt command name; the hint
  // is then plain "paydata help".
  std::string command_;
};

// A new command has to be entered in this list, in HelpOf and in the chain of RunPaydata, for
// nothing ties the three together. The kinds named below are listed once more in the message of
// KindArgument.
constexpr std::string_view kOverview =
    "usage: paydata COMMAND ARGUMENTS\n"
    "\n"
    "Sets up and inspects the files of a payroll company.\n"
    "\n"
    "commands:\n"
    "  demo DIR                 write a complete demo company into DIR\n"
    "  import DIR KIND CSV      replace a company file by the rows of a CSV file\n"
    "  export DIR KIND [CSV|-]  write a company file as CSV\n"
    "  show FILE                every record of a company file as one JSON line\n"
    "  preview HANDOVER         what each pay input entry would be paid, as JSON lines\n"
    "  print PRINTER OUT        a printer file as a PDF, or one page as a PNG picture\n"
    "  help [COMMAND]           this text, or the help of a command\n"
    "\n"
    "KIND is the extension of a company file: KEY control file, EMP employee\n"
    "master, WRK employee work file, YTD year to date, BAK year-to-date work file,\n"
    "PAY payroll entries, PRE pre-paid entries, TAX tax deposit accumulators,\n"
    "CHK check history, NET net-pay list, DPT department history.\n"
    "\n"
    "Exit status: 0 done, 1 bad data, a file that cannot be read or written, the\n"
    "company in use by another program, or problems found by preview, 2 wrong\n"
    "arguments.\n";

// The two options are read in different ways: --force has its own switch in ParseOptions, while
// --no-pay-input goes through the list of flag options that Demo passes.
constexpr std::string_view kDemoHelp =
    "usage: paydata demo [--force] [--no-pay-input] DIR\n"
    "\n"
    "Writes a complete demo company, account number 1234, into DIR (created when\n"
    "missing): employees paid hourly, salaried and union, daily to annually,\n"
    "contractors, deductions with balances and a 401 plan, three departments;\n"
    "the earlier pay dates of 1989 paid by the payroll run itself, leaving the\n"
    "year to date, the check history, tax deposit accumulators, department\n"
    "history, net-pay list, general-ledger file and last check number as payrun\n"
    "leaves them; the payroll and pre-paid entries (a void among them) of the\n"
    "run of 06/30/1989; the control file and the work copies. The hand-over file\n"
    "for payrun and taxforms is DIR/HANDOVER.TXT.\n"
    "\n"
    "With --no-pay-input the run of 06/30/1989 has no pay input yet: the pay\n"
    "entry of the menu (choice 6) takes it, as tools/demo.sh types it.\n"
    "\n"
    "Refuses to overwrite company files or a hand-over file already in DIR\n"
    "unless --force is given.\n";

constexpr std::string_view kImportHelp =
    "usage: paydata import [--account N] DIR KIND CSV\n"
    "\n"
    "Replaces the company file KIND (EMP, YTD, PAY, ...) in DIR by the rows of\n"
    "the CSV file (\"-\" reads standard input). The first row names the columns:\n"
    "the fields of the record (paydata export writes them all), group elements\n"
    "as GrossQ[1] or WeeklyLiability[13,4]. Columns may be left out and cells\n"
    "left empty: what is not given stays blank. Text is UTF-8 in the CSV and\n"
    "code page 437 in the file. A net-pay list and a department history need\n"
    "the column Form (detail/date, header/department); a department history\n"
    "without a header row gets one that counts its departments (a header row\n"
    "given must count them). A void entry (VoidFlag 1) of the pay input takes\n"
    "the pay of the voided check in VoidRegularPay, VoidOvertimePay and\n"
    "VoidDoubleTimePay. Amounts have at most two decimals; one for a\n"
    "single-precision field must come back from the single to the cent (every\n"
    "amount below 131072 does).\n"
    "\n"
    "Importing EMP sets the employee count (control record 1), PAY the payroll\n"
    "count (record 2), PRE the prepaid count (record 3).\n"
    "\n"
    "Every row is checked first; a bad one is reported with its line and column\n"
    "and nothing is written. The account number is that of DIR/HANDOVER.TXT\n"
    "unless --account gives it.\n";

// The default output "-" is settled in ExportCommand, where a missing third argument and "-" take
// the same branch.
constexpr std::string_view kExportHelp =
    "usage: paydata export [--account N] DIR KIND [CSV|-]\n"
    "\n"
    "Writes the company file KIND (EMP, YTD, PAY, ...) of DIR as CSV, to the\n"
    "file CSV or to standard output (\"-\", the default): a header row naming\n"
    "every field, then one row per record. Text loses its trailing blanks, text\n"
    "numbers their padding; a single never written (four blanks) is an empty\n"
    "cell. paydata import of the CSV gives the same file back. The account\n"
    "number is that of DIR/HANDOVER.TXT unless --account gives it.\n";

constexpr std::string_view kShowHelp =
    "usage: paydata show FILE\n"
    "\n"
    "Prints every record of a company file as one JSON object a line: \"record\"\n"
    "(its number), \"form\" for the two-form files (NET: detail and the three\n"
    "date records last; DPT: the header, then departments), then every field by\n"
    "name. Text numbers and singles are numbers (a blank text number and a\n"
    "single never written are null), texts are strings in UTF-8, quarter groups\n"
    "arrays of four beside their year field. The kind of file follows from its\n"
    "extension.\n";

// The exit status promised here comes from ok() of the preview; the JSON lines are written first
// in either case, so a caller gets the full output together with status 1.
constexpr std::string_view kPreviewHelp =
    "usage: paydata preview HANDOVER\n"
    "\n"
    "Works out the pay of every entry of the company's pay input as the next\n"
    "payroll run would (pre-paid entries first, then the payroll entries, each\n"
    "file in the order the run sorts it) and prints each entry's pay result as\n"
    "one JSON object a line: what the payroll will cost, before anyone commits\n"
    "to it. HANDOVER is the hand-over file of the run (company, data path, pay\n"
    "date); the run's first check number is the one the menu would give it,\n"
    "the one after the last used. Nothing is printed on a printer and no file\n"
    "is changed.\n"
    "\n"
    "Every entry gets its line, also one the run would refuse: that line carries\n"
    "\"problems\", a list of texts as the refused run shows them (no such\n"
    "employee, a pay that does not compute, ...), with the pay where it could be\n"
    "worked out. The problems of the run as a whole (dates, counts, check\n"
    "numbers, no entries at all) follow on a last line {\"problems\":[...]}.\n"
    "Exit status 1 when any problem was found.\n"
    "\n"
    "\"warnings\" lists what the run would pay without a word but may not be\n"
    "meant: negative hours or amounts in an entry that is no void, more hours\n"
    "than its pay period has (24 a day), two payroll entries of one employee\n"
    "that no sort number orders; the warnings of the pay date (at or before the\n"
    "last one paid, or more than 31 days after it) stand on the last line,\n"
    "{\"warnings\":[...]}. Warnings leave the exit status as it is.\n";

// The defaults for the hand-over file and the least value of --lines are applied in PrintCommand;
// a change there has to be carried into this text.
constexpr std::string_view kPrintHelp =
    "usage: paydata print [--page N] [--handover FILE] [--lines N] PRINTER OUT\n"
    "\n"
    "Shows the printer file PRINTER (demo/REPORT.PRN, ...) as the printer put\n"
    "it on paper: OUT.pdf is a PDF document of every page, OUT.png a picture of\n"
    "one page (the first unless --page says which). --page N makes the PDF of\n"
    "page N alone too.\n"
    "\n"
    "The printer control strings come from the hand-over file the programs\n"
    "printed with, HANDOVER.TXT beside PRINTER unless --handover names it:\n"
    "CompressedPitch prints 17.1 characters an inch, NormalPitch 10; neither is\n"
    "shown. 6 lines an inch; a form feed starts a new page, and a page is 11\n"
    "inches (66 lines), or the check form for the file of the check printer\n"
    "(ChequePrinterDevice): 42 lines a stub with its check, 21 a stub alone;\n"
    "--lines N sets the lines of a page. Text past the last line of a page goes\n"
    "on at the top of the next one, as continuous paper does. A page is 8.5\n"
    "inches wide, wider when a line of the file is longer.\n"
    "\n"
    "OUT is written whole or not at all.\n";

constexpr std::string_view kHelpHelp =
    "usage: paydata help [COMMAND]\n"
    "\n"
    "Shows the overview, or the help of one command.\n";

// Gives nothing for an unknown name, which Help turns into a usage error. The views returned are
// of constants and stay valid for the whole run of the program.
std::optional<std::string_view> HelpOf(std::string_view command) {
  if (command == "demo") return kDemoHelp;
  if (command == "import") return kImportHelp;
  if (command == "export") return kExportHelp;
  if (command == "show") return kShowHelp;
  if (command == "preview") return kPreviewHelp;
  if (command == "print") return kPrintHelp;
  if (command == "help") return kHelpHelp;
  return std::nullopt;
}

// What ParseOptions made of the arguments after the command name. An option that the command does
// not take never gets here, because ParseOptions throws on it.
struct Parsed {
  std::vector<std::string> positional;
  // Empty when --account was not given, which sends CompanyOf to the hand-over file for the
  // number.
  std::optional<std::string> account;
  bool force = false;
  bool help = false;
  // std::less<> lets value() look up a string_view without building a std::string for it.
  std::map<std::string, std::string, std::less<>> values;  // of the value options, by name
  std::vector<std::string> flags;                           // the flag options given

  bool flag(std::string_view option) const {
    return std::find(flags.begin(), flags.end(), option) != flags.end();
  }
  // Tells an option not given (nothing) from one given without text: "--page=" yields an empty
  // string, which CountArgument then refuses.
  std::optional<std::string> value(std::string_view option) const {
    const auto v = values.find(option);
    if (v == values.end()) return std::nullopt;
    return v->second;
  }
};

// value_options are the command's own options that take a value ("--page"),
// given as "--page 2" or "--page=2".
Parsed ParseOptions(const std::string& command, const std::vector<std::string>& args,
                    bool takes_account, bool takes_force,
                    std::initializer_list<std::string_view> value_options = {},
                    std::initializer_list<std::string_view> flag_options = {}) {
  Parsed p;
  // Finds which value option an argument is, in either spelling. The character after the name must
  // be "=", so that "--pages" is not taken for "--page" but ends as an unknown option.
  const auto value_option = [&](std::string_view a) -> std::optional<std::string_view> {
    for (std::string_view o : value_options)
      if (a == o || (a.starts_with(o) && a.size() > o.size() && a[o.size()] == '=')) return o;
    return std::nullopt;
  };
  bool options_done = false;
  // Starts at 1 because args[0] is the command name itself.
  for (std::size_t k = 1; k < args.size(); ++k) {
    const std::string& a = args[k];
    // A lone "-" is an argument, not an option: import and export use it for standard input and
    // output. After "--" everything lands here, so a file whose name begins with "-" can still be
    // given.
    if (options_done || a == "-" || a.empty() || a[0] != '-') {
      p.positional.push_back(a);
    } else if (a == "--") {
      options_done = true;
    } else if (a == "--help" || a == "-h") {
      // Only noted, and the parsing goes on: an unknown option after --help is still an error. The
      // command looks at help before it counts its arguments, so "paydata import --help" works
      // without DIR, KIND and CSV.
      p.help = true;
    } else if (takes_account && a == "--account") {
      if (k + 1 >= args.size()) throw UsageError(command, "--account needs a value");
      // Takes the next argument whatever it looks like, and ++k keeps the loop from reading it
      // again as an argument of its own. Given twice, the last value counts.
      p.account = args[++k];
    } else if (takes_account && a.rfind("--account=", 0) == 0) {
      // 10 is the length of "--account=".
      p.account = a.substr(10);
    } else if (takes_force && a == "--force") {
      p.force = true;
    } else if (std::find(flag_options.begin(), flag_options.end(), a) != flag_options.end()) {
      p.flags.push_back(a);
    } else if (const auto o = value_option(a)) {
      const std::string name(*o);
      if (a.size() > o->size()) {
        // Skips the name and the "=": for "--page=2" the name has 6 characters, so the value
        // starts at position 7 and is "2".
        p.values[name] = a.substr(o->size() + 1);
      } else {
        if (k + 1 >= args.size()) throw UsageError(command, name + " needs a value");
        // As with --account, the next argument is the value even when it begins with "-": "--lines
        // -5" stores "-5", which PrintCommand refuses as less than 1.
        p.values[name] = args[++k];
      }
    } else {
      throw UsageError(command, "unknown option " + a);
    }
  }
  return p;
}

// File names are joined to a data path by plain concatenation, so the path must end in "/"; one
// that already does is left as it is.
std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

// DIR as an absolute path with a trailing "/": the DataPath of the company.
std::string DataPathOf(const std::string& dir) {
  std::error_code ec;
  // The folder need not exist yet, since demo creates it; the path is worked out by name alone and
  // links are not followed. Started in /work, "demo" becomes "/work/demo/" and "../demo" becomes
  // "/demo/". Should the current folder be unknown, the path stays as typed.
  std::filesystem::path p = std::filesystem::absolute(dir, ec);
  if (ec) p = dir;
  std::string s = p.lexically_normal().string();
  return WithSlash(s);
}

// Settles which company a command works on. A number given with --account wins and the hand-over
// file is then not even looked for; otherwise the number must come from HANDOVER.TXT in DIR.
// Unlike demo, it uses DIR as typed, relative or not.
CompanyFiles CompanyOf(const std::string& dir, const std::optional<std::string>& account,
                       const std::string& command) {
  const std::string data_path = WithSlash(dir);
  std::string number;
  if (account) {
    number = *account;
  } else {
    const std::string handover = data_path + kHandOverName;
    if (!Exists(handover))
      throw UsageError(command, "no account number: " + handover +
                                    " does not exist; give the number with --account");
    // Stands outside the try below, so a hand-over file that cannot be read is not turned into a
    // usage error: the arguments were right, the file was not.
    number = ReadHandOver(handover).AccountNumber;
  }
  // A data path or account number that CompanyFiles refuses came from the command line or the file
  // it points to, so it is reported as a wrong argument, with the hint to the command's help.
  try {
    return CompanyFiles(data_path, number);
  } catch (const PayrollError& e) {
    throw UsageError(command, e.what());
  }
}

// The CSV text of an import: a file, a pipe (`<(...)`) or standard input.
std::string ReadInput(const std::string& name, std::istream& in) {
  std::ostringstream s;
  if (name != "-") {
    std::ifstream file(name, std::ios::binary);
    if (!file) throw DataError("cannot read " + name + ": " + std::strerror(errno));
    // An empty file sets the fail state of s, not of file, and str() then returns an empty text.
    // For that reason the test after it asks file.bad(), a real read error, and an empty CSV is
    // passed on for the import to judge.
    s << file.rdbuf();
    if (file.bad()) throw DataError("cannot read " + name + ": " + std::strerror(errno));
    return s.str();
  }
  s << in.rdbuf();
  return s.str();
}

// The shared lock of the company a command only reads: beside other
// readers, never beside a program that writes the company.
CompanyLock ReaderLock(const CompanyFiles& company, std::string_view command) {
  return CompanyLock(company, LockMode::kShared, "paydata " + std::string(command));
}

// The company whose file `path` is, as its name says (DataPath the folder,
// AccountNumber the name before the extension); none when the name can be
// no company's file.
std::optional<CompanyFiles> CompanyOfFile(const std::string& path) {
  // For "demo/1234.EMP" the kind is known by the extension, the account is "1234" and the data
  // path the folder demo. The account is checked before CompanyFiles is built from it, so an odd
  // file name gives no company rather than an error.
  if (!KindOfFile(path)) return std::nullopt;
  const std::filesystem::path p(path);
  const std::string account = p.stem().string();
  if (!IsSafeAccountNumber(account)) return std::nullopt;
  return CompanyFiles(WithSlash(DirectoryOf(path)), account);
}

// Called after the test for --help. The first argument beyond the limit is the one named in the
// message; its index is `most` because counting starts at 0.
void Expect(const std::string& command, const Parsed& p, std::size_t least, std::size_t most) {
  if (p.positional.size() < least) throw UsageError(command, "too few arguments");
  if (p.positional.size() > most)
    throw UsageError(command, "unexpected argument \"" + p.positional[most] + "\"");
}

// Import and export call this before they look for the company, so a wrong kind ends the command
// before a file is opened or a lock taken.
const FileKind& KindArgument(const std::string& command, const std::string& text) {
  const FileKind* kind = FindKind(text);
  if (!kind)
    throw UsageError(command, "\"" + text +
                                  "\" is no kind of company file (KEY, EMP, WRK, YTD, BAK, PAY, "
                                  "PRE, TAX, CHK, NET, DPT)");
  return *kind;
}

int Demo(const std::vector<std::string>& args, const std::string& program_path, Streams io) {
  const Parsed p = ParseOptions("demo", args, false, true, {}, {"--no-pay-input"});
  // The comma operator writes the text and then yields the status; the other commands answer
  // --help in the same way.
  if (p.help) return io.out << kDemoHelp, kExitOk;
  Expect("demo", p, 1, 1);
  const std::string data_path = DataPathOf(p.positional[0]);
  // The last argument is turned round: WriteDemoCompany is told whether to write the pay input,
  // the option says not to.
  const DemoCompany demo = WriteDemoCompany(data_path, program_path, kHandOverName, p.force,
                                            !p.flag("--no-pay-input"));
  io.out << "demo company " << demo.common.AccountNumber << " (" << demo.common.CompanyName
         << ") written to " << data_path << "\n"
         << "  " << demo.employees << " employees, " << demo.payroll_entries
         << " payroll entries, " << demo.prepaid_entries << " pre-paid entries for pay date "
         << demo.common.PayDate << "\n"
         << "  year to date from " << demo.earlier_runs << " earlier runs, " << demo.cheques
         << " checks\n"
         << "  hand-over file: " << data_path << kHandOverName << "\n";
  return kExitOk;
}

int ImportCommand(const std::vector<std::string>& args, Streams io) {
  const Parsed p = ParseOptions("import", args, true, false);
  if (p.help) return io.out << kImportHelp, kExitOk;
  Expect("import", p, 3, 3);
  const FileKind& kind = KindArgument("import", p.positional[1]);
  const CompanyFiles company = CompanyOf(p.positional[0], p.account, "import");
  const std::string& csv_name = p.positional[2];
  // Read before the lock is taken: standard input or a pipe may be slow to deliver, and meanwhile
  // other programs can go on using the company.
  const std::string csv = ReadInput(csv_name, io.in);
  // The company is the import's from before it reads the control file to
  // after it wrote it.
  const CompanyLock lock(company, LockMode::kExclusive, "paydata import");
  // Needs the exclusive lock, which it is handed: without it, a temporary file found here might
  // belong to a program still writing.
  RemoveStrayTemporaryFiles(lock, company);
  // A change of the menu that a kill left half done is completed before the
  // import replaces a file it holds.
  FinishChange(company);
  Import(company, kind, csv, csv_name == "-" ? "standard input" : csv_name, io.out, io.err);
  return kExitOk;
}

int ExportCommand(const std::vector<std::string>& args, Streams io) {
  const Parsed p = ParseOptions("export", args, true, false);
  if (p.help) return io.out << kExportHelp, kExitOk;
  Expect("export", p, 2, 3);
  const FileKind& kind = KindArgument("export", p.positional[1]);
  const CompanyFiles company = CompanyOf(p.positional[0], p.account, "export");
  // Held until the function returns, so no program that writes the company can change the file
  // between the test that it exists and the reading of its records.
  const CompanyLock lock = ReaderLock(company, "export");
  const std::string name = company.FileName(kind.extension);
  if (!Exists(name)) throw DataError(name + " does not exist");
  // The whole CSV is made before a byte of it goes out, so a record that cannot be read leaves no
  // half-written output behind, on standard output either.
  const std::string csv = ExportCsv(kind, ReadRecords(kind, name), name);
  if (p.positional.size() < 3 || p.positional[2] == "-") {
    io.out << csv;
  } else {
    ReplaceFile(p.positional[2], csv);
  }
  return kExitOk;
}

int ShowCommand(const std::vector<std::string>& args, Streams io) {
  const Parsed p = ParseOptions("show", args, false, false);
  if (p.help) return io.out << kShowHelp, kExitOk;
  Expect("show", p, 1, 1);
  // Declared outside the if so that the lock lasts through Show. A file whose name fits no company
  // is shown without a lock, there being no company to lock.
  std::optional<CompanyLock> lock;
  if (const std::optional<CompanyFiles> company = CompanyOfFile(p.positional[0]))
    lock.emplace(ReaderLock(*company, "show"));
  Show(p.positional[0], io.out);
  return kExitOk;
}

int PreviewCommand(const std::vector<std::string>& args, Streams io) {
  const Parsed p = ParseOptions("preview", args, false, false);
  if (p.help) return io.out << kPreviewHelp, kExitOk;
  Expect("preview", p, 1, 1);
  // Has to come before the lock, since the block read here says which company to lock.
  CommonBlock block = ReadPayRunHandOver(p.positional[0]);
  const CompanyLock lock = ReaderLock(CompanyFiles(block), "preview");
  // The first cheque number as the menu gives it to the run: the one after
  // the last used. One that cannot go on is left for the run's check to name.
  try {
    // Asked under the lock, so that the last number used cannot move before the preview is worked
    // out. When it throws, the block keeps the number it had from the hand-over file, and
    // PreviewPayroll goes on with that one.
    block.ChequeNumber = menu::NextRunChequeNumber(block);
  } catch (const PayrollError&) {
  }
  const Preview preview = PreviewPayroll(block, p.positional[0]);
  WritePreviewJsonLines(io.out, preview);
  // Problems found are an answer, not an exception: the lines are already written and only the
  // status tells of them. Warnings do not change it.
  return preview.ok() ? kExitOk : kExitData;
}

// A count given on the command line: a whole number of 1 or more.
int CountArgument(const std::string& command, const std::string& option, const std::string& text) {
  int n = 0;
  // from_chars stops at the first character that does not fit, so the end is compared too: "2x"
  // reads 2 but stops before the x and is refused. It takes no plus sign and no leading blanks,
  // and a number too large for int comes back as an error. A minus sign is read, so a caller with
  // a lower limit tests it itself.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty())
    throw UsageError(command, option + " \"" + text + "\" is not a whole number");
  return n;
}

int PrintCommand(const std::vector<std::string>& args, Streams io) {
  const Parsed p = ParseOptions("print", args, false, false, {"--page", "--handover", "--lines"});
  if (p.help) return io.out << kPrintHelp, kExitOk;
  Expect("print", p, 2, 2);
  print::PrintJob job;
  job.printer_file = p.positional[0];
  job.output = p.positional[1];
  // The ending of OUT decides between PDF and PNG. It is checked before a file is looked for, so a
  // wrong name is a usage error even when PRINTER is missing too.
  const auto kind = print::OutputKindOf(job.output);
  if (!kind) throw UsageError("print", "\"" + job.output + "\" is no .pdf or .png file name");
  job.kind = *kind;
  if (const auto page = p.value("--page")) job.page = CountArgument("print", "--page", *page);
  if (const auto lines = p.value("--lines")) {
    job.lines = CountArgument("print", "--lines", *lines);
    if (*job.lines < 1) throw UsageError("print", "--lines must be 1 or more");
  }
  if (const auto handover = p.value("--handover")) {
    job.handover = *handover;
  } else {
    // For a printer file named without a folder the parent path is empty, and the result is plain
    // HANDOVER.TXT in the current folder.
    job.handover =
        (std::filesystem::path(job.printer_file).parent_path() / kHandOverName).string();
    // Only the name worked out here is tested, because its message can suggest --handover; a file
    // named with that option goes to PrintPrinterFile as given.
    if (!Exists(job.handover))
      throw DataError("no hand-over file for the control strings of " + job.printer_file + ": " +
                      job.handover + " does not exist; name one with --handover");
  }
  const print::Printed done = print::PrintPrinterFile(job);
  io.out << job.printer_file << ": " << done.pages << (done.pages == 1 ? " page" : " pages")
         << " of " << done.page_lines << " lines";
  // Names the page only when one of several was made. Page 2 of a three-page report gives
  // "REPORT.PRN: 3 pages of 66 lines, page 2 to OUT.png"; a report of a single page needs no such
  // word.
  if (done.first == done.last && done.pages > 1) io.out << ", page " << done.first;
  io.out << " to " << job.output << "\n";
  if (done.width > print::kPaperWidth)
    io.out << "  a line is wider than the paper: the pages are " << done.width
           << " inches wide\n";
  // A notice on io.err, not a failure: the output has been made and the status stays kExitOk. It
  // usually means that the hand-over file is not the one the printer file was printed with.
  if (done.unknown_controls > 0)
    io.err << "paydata print: " << done.unknown_controls
           << " control characters of " << job.printer_file
           << " are no control strings of " << job.handover << " and are not shown\n";
  return kExitOk;
}

int Help(const std::vector<std::string>& args, Streams io) {
  const Parsed p = ParseOptions("help", args, false, false);
  if (p.help) return io.out << kHelpHelp, kExitOk;
  Expect("help", p, 0, 1);
  if (p.positional.empty()) return io.out << kOverview, kExitOk;
  const auto text = HelpOf(p.positional[0]);
  // The command is left empty because the name asked for has no help to point to; the hint then
  // leads to the overview.
  if (!text) throw UsageError("", "no command \"" + p.positional[0] + "\"");
  io.out << *text;
  return kExitOk;
}

}  // namespace

// The one way in, and the place where exceptions end: those derived from std::exception become a
// message and a status here, so the functions above can throw at any depth and rely on their locks
// being released on the way out.
int RunPaydata(const std::vector<std::string>& args, const std::string& program_path, Streams io) {
  try {
    if (args.empty()) {
      // Without arguments the overview is an error message: it goes to io.err with kExitUsage,
      // whereas "--help" sends the same text to io.out with kExitOk.
      io.err << kOverview;
      return kExitUsage;
    }
    const std::string& command = args[0];
    if (command == "--help" || command == "-h") return io.out << kOverview, kExitOk;
    if (command == "help") return Help(args, io);
    if (command == "demo") return Demo(args, program_path, io);
    if (command == "import") return ImportCommand(args, io);
    if (command == "export") return ExportCommand(args, io);
    if (command == "show") return ShowCommand(args, io);
    if (command == "preview") return PreviewCommand(args, io);
    if (command == "print") return PrintCommand(args, io);
    throw UsageError("", "no command \"" + command + "\"");
  } catch (const UsageError& e) {
    const std::string prefix = e.command().empty() ? "paydata" : "paydata " + e.command();
    io.err << prefix << ": " << e.what() << "\n"
           << "try: paydata help" << (e.command().empty() ? "" : " " + e.command()) << "\n";
    return kExitUsage;
  } catch (const std::exception& e) {
    // Bad data, a file that cannot be read or written (DataError,
    // PayrollError) and anything else that stopped the command.
    io.err << "paydata: " << e.what() << "\n";
  }
  return kExitData;
}

// Where the running program lies, found through the link that Linux keeps for each process, so it
// depends neither on the current folder nor on how the program was called. A program at
// /opt/pay/paydata gives "/opt/pay/". When the link cannot be read, the current folder stands in.
std::string ProgramDirectory() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "./";
  return WithSlash(exe.parent_path().string());
}

}  // namespace payroll::paydata
