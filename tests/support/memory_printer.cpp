/*
 * Opened devices keep no bytes themselves: each passes its writes, with its device text, to the
 * opener that made it, which counts the write, decides whether it fails and only then stores the
 * bytes. Two devices opened on the same text therefore share one output and one count.
 */
#include "tests/support/memory_printer.h"

#include <utility>

namespace payroll {

class MemoryPrinterOpener::Device : public PrinterDevice {
 public:
  Device(MemoryPrinterOpener& printers, std::string device_text)
      : printers_(printers), device_text_(std::move(device_text)) {}
  int Write(std::string_view bytes) override { return printers_.Write(device_text_, bytes); }

 private:
  MemoryPrinterOpener& printers_;
  std::string device_text_;
};

std::unique_ptr<PrinterDevice> MemoryPrinterOpener::Open(const PrinterTarget& target,
                                                         int& error_number) {
  error_number = 0;
  return std::make_unique<Device>(*this, target.device_text);
}

const std::string& MemoryPrinterOpener::Output(std::string_view device_text) const {
  // Static, so that the reference returned for a device without an entry stays valid.
  static const std::string kNothing;
  const auto it = output_.find(device_text);
  return it == output_.end() ? kNothing : it->second;
}

int MemoryPrinterOpener::attempts(std::string_view device_text) const {
  const auto it = device_attempts_.find(device_text);
  return it == device_attempts_.end() ? 0 : it->second;
}

int MemoryPrinterOpener::Write(const std::string& device_text, std::string_view bytes) {
  ++attempts_;
  const int on_device = ++device_attempts_[device_text];
  if (fail_device.empty() || device_text == fail_device) {
    const int number = fail_device.empty() ? attempts_ : on_device;
    bool fails = false;
    for (int n : fail_at) fails = fails || n == number;
    // A write that fail_at already fails still uses up one of fail_next: from a fresh start,
    // fail_at {1} with fail_next 1 fails one write, not two.
    if (fail_next > 0) {
      --fail_next;
      fails = true;
    }
    if (fails) return fail_errno;
  }
  output_[device_text] += bytes;
  return 0;
}

}  // namespace payroll
