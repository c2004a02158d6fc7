// Errors of a run, numbered as the payroll programs have always numbered
// them: 53 file not found, 70 permission denied, 24/25/27/57 printer faults,
// anything else fatal. Code that fails throws PayrollError; the error trap
// (ErrorTrap, below) decides what the operator sees.
#pragma once

#include <stdexcept>
#include <string>

namespace payroll {

namespace err {
inline constexpr int kFileNotFound = 53;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kDeviceIo = 57;
inline constexpr int kBadFileData = 62;   // a damaged or short company file
inline constexpr int kBadInput = 5;       // an input value the run cannot use
}  // namespace err

class PayrollError : public std::runtime_error {
 public:
  PayrollError(int code, const std::string& message)
      : std::runtime_error(message), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

}  // namespace payroll
