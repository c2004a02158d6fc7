// io_floor PLAN: the floor a whole program is measured against. It moves
// the bytes the program must move, with plain buffered whole-file I/O and
// no computation, following a plan of one step a line:
//
//   read NAME          reads the whole file
//   write NAME SIZE    creates or empties the file and writes SIZE bytes
//   append NAME SIZE   adds SIZE bytes at its end
//   remove NAME        deletes it
//
// Names are relative to the folder it runs in. Exits 1 with a message on
// the first step that fails.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool Fail(const std::string& step) {
  std::cerr << "io_floor: " << step << ": " << std::strerror(errno) << "\n";
  return false;
}

bool ReadWhole(const std::string& name, std::vector<char>& buffer) {
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (!f) return Fail("read " + name);
  while (std::fread(buffer.data(), 1, buffer.size(), f) == buffer.size()) {
  }
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok || Fail("read " + name);
}

bool WriteBytes(const std::string& name, const char* mode, std::size_t size, const std::vector<char>& bytes) {
  std::FILE* f = std::fopen(name.c_str(), mode);
  if (!f) return Fail(std::string(mode) + " " + name);
  for (std::size_t left = size; left > 0;) {
    const std::size_t n = left < bytes.size() ? left : bytes.size();
    if (std::fwrite(bytes.data(), 1, n, f) != n) break;
    left -= n;
  }
  const bool ok = !std::ferror(f);
  return std::fclose(f) == 0 && ok ? true : Fail("write " + name);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: io_floor PLAN\n";
    return 2;
  }
  std::ifstream plan(argv[1]);
  if (!plan) {
    std::cerr << "io_floor: cannot read the plan " << argv[1] << "\n";
    return 2;
  }
  std::vector<char> buffer(1 << 16);
  const std::vector<char> bytes(1 << 16, 'x');
  std::string line;
  while (std::getline(plan, line)) {
    std::istringstream in(line);
    std::string step, name;
    std::size_t size = 0;
    in >> step >> name;
    if (step.empty()) continue;
    bool ok = false;
    if (step == "read") {
      ok = ReadWhole(name, buffer);
    } else if (step == "write" && in >> size) {
      ok = WriteBytes(name, "wb", size, bytes);
    } else if (step == "append" && in >> size) {
      ok = WriteBytes(name, "ab", size, bytes);
    } else if (step == "remove") {
      ok = std::remove(name.c_str()) == 0 || Fail("remove " + name);
    } else {
      std::cerr << "io_floor: bad plan line \"" << line << "\"\n";
    }
    if (!ok) return 1;
  }
  return 0;
}
