// paydata: sets up and inspects the files of a payroll company.
#include <iostream>
#include <string>
#include <vector>

#include "frame/message_stream.h"
#include "tools/paydata_cli.h"
#include "tools/print/render.h"

int main(int argc, char** argv) {
  // Static, so that it outlasts the hooks that write held messages at exit.
  static payroll::MessageGuard messages(std::cerr);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const int status = payroll::paydata::RunPaydata(args, payroll::paydata::ProgramDirectory(),
                                                  {std::cin, std::cout, std::cerr});
  payroll::print::ReleaseFontCaches();
  return status;
}
