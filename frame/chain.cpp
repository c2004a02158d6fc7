/*
 * Covers both ends of a program's run: taking the common block from the hand-over file at the
 * start, and passing control back to the menu at the end. ChainToMenu stores the block and then
 * goes through StartMenu, which finds the menu's path and hands it to a ProgramStarter. With the
 * system starter a successful start never returns, so any work must be finished before the call.
 * SystemProgramRunner is the other way to start a program, as a child that is waited for.
 */
#include "frame/chain.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <ostream>

#include "frame/errors.h"
#include "frame/keys.h"

extern char** environ;

namespace payroll {

std::optional<CommonBlock> TakeOverBlock(int argc, const char* const* argv, std::string_view program,
                                         std::ostream& err) {
  if (argc != 2) {
    err << program << ": usage: " << program << " HAND-OVER-FILE\n";
    return std::nullopt;
  }
  // Only a HandOverError becomes a message and nullopt; any other exception passes on to the
  // caller.
  try {
    return ReadHandOver(argv[1]);
  } catch (const HandOverError& e) {
    err << program << ": " << e.what() << "\n";
    return std::nullopt;
  }
}

// Ask this before TakeOverBlock, which would take "--help" for the name of a hand-over file.
bool AsksForHelp(int argc, const char* const* argv) {
  if (argc != 2) return false;
  const std::string_view a = argv[1];
  return a == "--help" || a == "-h";
}

std::string MenuProgramPath(const CommonBlock& block) {
  // Nothing is put between the parts, so ProgramPath must end with its own slash: "/pay/" gives
  // "/pay/1989MENU.EXE".
  return block.ProgramPath + std::string(TaxYear) + "MENU.EXE";
}

int SystemProgramStarter::Exec(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  // The pointers lead into the strings of args, which outlive the call; execv needs the null
  // pointer after the last one.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // Text still in these buffers would be lost once execv replaces the process.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  RestoreTerminal();
  ::execv(program.c_str(), argv.data());
  return errno;
}

int SystemProgramRunner::Run(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd : {0, 1, 2})
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  pid_t pid = -1;
  // posix_spawn returns its error number instead of setting errno.
  const int failed = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return -1;
  int status = 0;
  // A signal that interrupts the wait must not end it, or the child would be left running
  // unwatched.
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int ChainToMenu(const CommonBlock& block, const std::string& handover_file,
                ProgramStarter& starter, std::ostream& err, int status_if_not_started) {
  // The block goes out first, because the menu reads it from this file and a successful start does
  // not come back.
  WriteHandOver(handover_file, block);
  return StartMenu(block, handover_file, starter, err, status_if_not_started);
}

int StartMenu(const CommonBlock& block, const std::string& handover_file,
              ProgramStarter& starter, std::ostream& err, int status_if_not_started) {
  const std::string menu = MenuProgramPath(block);
  struct stat st;
  int e = 0;
  // Checked before Exec, so a missing menu is found before the starter touches the terminal.
  if (::stat(menu.c_str(), &st) != 0) {
    e = errno;
  } else {
    e = starter.Exec(menu, {menu, handover_file});
    if (e == 0) return kExitOk;
  }
  if (e == ENOENT || e == ENOTDIR) {
    err << "menu program " << menu << " not found; the common block is handed back in "
        << handover_file << "\n";
  } else {
    err << "menu program " << menu << " cannot be started: " << std::strerror(e)
        << "; the common block is handed back in " << handover_file << "\n";
  }
  return status_if_not_started;
}

}  // namespace payroll
