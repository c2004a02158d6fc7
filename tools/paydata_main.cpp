// paydata: sets up and inspects the files of a payroll company.
#include <iostream>
#include <string>
#include <vector>

#include "tools/paydata_cli.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return payroll::paydata::RunPaydata(args, payroll::paydata::ProgramDirectory(),
                                      {std::cin, std::cout, std::cerr});
}
