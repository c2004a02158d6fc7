// One program at a time changes a company's files. A program that writes
// them (a payroll run, the forms, the menu's writes, an import) holds the
// company's lock exclusively from before its first read until after its
// last write; a program that only reads them holds it shared, beside other
// readers. The lock is the kernel's (flock on DataPath + AccountNumber +
// ".LCK"), not the lock file's existence: a program that is killed leaves
// no lock behind, and the file itself may stay for ever. The lock file also
// says who holds the company and since when, for the message of the program
// that finds it in use.
//
// The descriptor is closed when the program starts another one (the chain
// to the menu, the menu's start of a run), which releases the lock: each
// program takes it for itself.
//
// What it does not cover: a data folder on a network share whose locks do
// not work across machines (the lock then holds on each machine alone), and
// a program that does not take the lock.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/company.h"
#include "frame/errors.h"

namespace payroll {

enum class LockMode {
  kShared,     // reading: beside other readers, never beside a writer
  kExclusive,  // writing: alone
};

// The company is held by another program. Nothing may be changed:
//   company 1234 is in use by payrun since 10:42; nothing was changed
class CompanyInUse : public PayrollError {
 public:
  CompanyInUse(const std::string& account, const std::string& holder, const std::string& since);
  const std::string& holder() const { return holder_; }  // "payrun", or "another program"
  const std::string& since() const { return since_; }    // "10:42", or empty when not known

 private:
  std::string holder_;
  std::string since_;
};

class CompanyLock {
 public:
  // Takes the lock of the company without waiting. `program` is what
  // another program's message calls the holder ("payrun", "paydata
  // import"); `since` the time it shows (HH:MM; the local time now when
  // empty). Throws CompanyInUse when another program holds the company in a
  // way that excludes this one, and PayrollError naming the lock file when
  // it cannot be opened or is not a regular file, or the data folder when
  // it is not there or takes no new files. A reader in a folder it cannot
  // write, without a lock file, goes on unlocked: nothing can write there
  // that it would have to wait for; so does a reader of a folder that is
  // not there, which then finds its file missing.
  CompanyLock(const CompanyFiles& files, LockMode mode, std::string_view program,
              std::string_view since = {});
  ~CompanyLock();
  CompanyLock(CompanyLock&& other) noexcept;
  CompanyLock& operator=(CompanyLock&& other) noexcept;
  CompanyLock(const CompanyLock&) = delete;
  CompanyLock& operator=(const CompanyLock&) = delete;

  LockMode mode() const { return mode_; }
  bool held() const { return fd_ >= 0; }
  // Gives the lock up now (the destructor does otherwise).
  void Release();

 private:
  int fd_ = -1;
  LockMode mode_ = LockMode::kShared;
};

// Removes the temporary files an atomic replace (frame/replace_file.h)
// leaves when the program is killed between making one and renaming it over
// its file: the file's name, a dot and six letters or digits
// ("1234.YTD.k3X9aZ"). Those of the company's files (not of the ledger file,
// which the other companies of a data folder write too) and of the
// hand-over file, when one is given. Only under the company's exclusive
// lock (std::logic_error otherwise): no other program can be writing them
// then. What cannot be removed stays: no program reads it. Returns the
// names removed.
std::vector<std::string> RemoveStrayTemporaryFiles(const CompanyLock& lock,
                                                   const CompanyFiles& files,
                                                   const std::string& handover_file = {});

// DataPath + AccountNumber + ".LCK".
std::string LockFileName(const CompanyFiles& files);

// The local time as HH:MM.
std::string LocalTimeOfDay();

}  // namespace payroll
