// Printers in memory, for tests: the bytes each device took, by device text
// (as in the common block), and every write tried. Writes can be made to fail
// as a printer going off line does: chosen write numbers, or the next n
// writes, on every device or on fail_device only. A failed write takes
// nothing but is counted. The devices it opens must not outlive it.
#pragma once

#include <cerrno>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/printer.h"

namespace payroll {

class MemoryPrinterOpener : public PrinterOpener {
 public:
  std::unique_ptr<PrinterDevice> Open(const PrinterTarget& target, int& error_number) override;

  // A device that took nothing (not even an empty write) has no entry.
  const std::map<std::string, std::string, std::less<>>& output() const { return output_; }
  // What one device took; empty when nothing.
  const std::string& Output(std::string_view device_text) const;
  // Forgets what every device took; the write counts stay.
  void ClearOutput() { output_.clear(); }
  // The writes tried, failed ones included: on every device, or on one.
  int attempts() const { return attempts_; }
  int attempts(std::string_view device_text) const;

  // When not empty, only this device's writes fail and fail_at numbers its
  // writes alone; otherwise the writes of all devices, in turn.
  std::string fail_device;
  std::vector<int> fail_at;  // write numbers (from 1) that fail
  int fail_next = 0;         // so many of the next writes fail
  int fail_errno = EIO;      // what a failed write returns

 private:
  class Device;
  int Write(const std::string& device_text, std::string_view bytes);

  std::map<std::string, std::string, std::less<>> output_;
  std::map<std::string, int, std::less<>> device_attempts_;
  int attempts_ = 0;
};

}  // namespace payroll
