// The command line of paydata, the data tool that sets up and inspects a
// company's files: demo, import, export, show, help.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace payroll::paydata {

inline constexpr int kExitOk = 0;
inline constexpr int kExitData = 1;   // bad data, a file that cannot be read or written
inline constexpr int kExitUsage = 2;  // wrong arguments

// The name of the hand-over file paydata demo writes into the company
// directory, and where import and export look for the account number.
inline constexpr const char* kHandOverName = "HANDOVER.TXT";

struct Streams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

// Runs one paydata command; args are the arguments after the program name.
// program_path is the directory of the running program, ending with "/".
int RunPaydata(const std::vector<std::string>& args, const std::string& program_path, Streams io);

// The directory of the running executable with a trailing "/".
std::string ProgramDirectory();

}  // namespace payroll::paydata
