// The shortcut of the picture formatter prints what the general way prints:
// every picture the programs hold, found in their source, with values on
// and around every rounding edge of its fields.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "frame/numbers.h"

namespace payroll {
namespace {

// The string literals of a C++ source that hold a picture field ("#", ".#"
// or "**$"), comments and character literals passed over. A picture that
// the source writes as several literals side by side comes as its pieces,
// each a picture of its own.
void AddPictures(const std::string& source, std::set<std::string>& out) {
  for (std::size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
      i = source.find('\n', i);
      if (i == std::string::npos) return;
    } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
      i = source.find("*/", i + 2);
      if (i == std::string::npos) return;
      ++i;
    } else if (c == '\'') {
      i += source[i + 1] == '\\' ? 3 : 2;
    } else if (c == '"') {
      std::string text;
      for (++i; i < source.size() && source[i] != '"'; ++i) {
        if (source[i] == '\\') ++i;  // an escape: the character after it stands for itself
        text += source[i];
      }
      if (text.find('#') != std::string::npos || text.find("**$") != std::string::npos)
        out.insert(text);
    }
  }
}

std::vector<std::string> ProgramPictures() {
  std::set<std::string> pictures;
  for (const char* folder : {"frame", "files", "payrun", "taxforms", "tools"}) {
    for (const auto& e :
         std::filesystem::recursive_directory_iterator(std::string(PAYROLL_SOURCE_DIR) + "/" + folder)) {
      const std::string ext = e.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream in(e.path(), std::ios::binary);
      AddPictures(std::string(std::istreambuf_iterator<char>(in), {}), pictures);
    }
  }
  return {pictures.begin(), pictures.end()};
}

// Values around every edge a field of up to `decimals` places can meet:
// whole numbers of its places, the halves between them and the doubles next
// to both, nines that carry into a new digit or an overflow, the 32-bit and
// 53-bit limits of the digits, sums a little off their cents, amounts with
// more places than the field, and the extremes.
class Values {
 public:
  explicit Values(unsigned seed) : rng_(seed) {}

  double Next() {
    const int places = Pick(0, 4);
    const double unit = std::pow(10.0, -places);
    const double magnitude = std::pow(10.0, Pick(0, 14));
    const double whole = std::floor(Uniform() * magnitude);
    double v = 0;
    switch (Pick(0, 11)) {
      case 0: v = whole * unit; break;                         // a whole number of places
      case 1: v = (whole + 0.5) * unit; break;                 // a half
      case 2: v = std::nextafter((whole + 0.5) * unit, 0.0); break;
      case 3: v = std::nextafter((whole + 0.5) * unit, 1e300); break;
      case 4: v = std::nextafter(whole * unit, 0.0); break;
      case 5: v = (magnitude - 0.5) * unit; break;             // nines that carry
      case 6: v = std::nextafter((magnitude - 0.5) * unit, 0.0); break;
      case 7: v = (4294967295.0 + Pick(-2, 2) + 0.5 * Pick(0, 1)) * unit; break;
      case 8: {  // a running sum of cents
        v = 0;
        for (int k = Pick(1, 40); k > 0; --k) v += Pick(0, 99999) / 100.0;
        break;
      }
      case 9: v = Uniform() * magnitude; break;                // more places than any field
      case 10: v = std::ldexp(1.0, Pick(-1074, 1000)); break;   // the extremes
      default: v = (9007199254740992.0 + Pick(-3, 3)) * unit; break;
    }
    switch (Pick(0, 3)) {
      case 0: return -v;
      case 1: return Pick(0, 20) == 0 ? -0.0 : v;
      default: return v;
    }
  }

 private:
  int Pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng_); }
  double Uniform() { return std::uniform_real_distribution<double>(0, 1)(rng_); }
  std::mt19937_64 rng_;
};

// The fields of a picture as Picture counts them: a value of 0 for each
// fills them.
std::size_t FieldsOf(const std::string& picture) {
  for (std::size_t n = 1; n <= picture.size(); ++n) {
    try {
      GeneralPicture(picture, std::vector<double>(n, 0.0));
      return n;
    } catch (const std::invalid_argument&) {
    }
  }
  return 0;
}

TEST(PictureShortcut, PrintsWhatTheGeneralWayPrintsForEveryPictureOfThePrograms) {
  const std::vector<std::string> pictures = ProgramPictures();
  // The source has what the test is for: the pictures of every page.
  ASSERT_GT(pictures.size(), 100u);
  for (const char* known : {"**$#######.##", "#########,.##", "  VOUCHER NUMBER: ####",
                            "AMT ######.## ####.## ####.##"}) {
    const bool found = std::find_if(pictures.begin(), pictures.end(), [&](const std::string& p) {
                         return p.find(known) != std::string::npos;
                       }) != pictures.end();
    EXPECT_TRUE(found) << known;
  }
  Values values(26);
  std::string line;  // used again for every picture, as a page's line is
  long compared = 0;
  for (const std::string& picture : pictures) {
    const std::size_t fields = FieldsOf(picture);
    if (fields == 0) continue;  // a "#" that is no field, "**$" alone
    for (int round = 0; round < 400; ++round) {
      std::vector<double> v(fields * (round % 3 == 0 ? 2 : 1));
      for (double& x : v) x = values.Next();
      const std::string general = GeneralPicture(picture, v);
      line.assign(static_cast<std::size_t>(round % 50), '=');
      AppendPicture(line, picture, v);
      ASSERT_EQ(line.substr(static_cast<std::size_t>(round % 50)), general)
          << "picture \"" << picture << "\", first value " << v[0];
      ASSERT_EQ(line.substr(0, static_cast<std::size_t>(round % 50)),
                std::string(static_cast<std::size_t>(round % 50), '='));
      compared += static_cast<long>(v.size());
    }
  }
  EXPECT_GT(compared, 100000);
}

// More pictures than Picture keeps the fields of, printed in turn and then
// again: a picture whose slot another took is found anew, never printed
// with the other's fields.
TEST(PictureShortcut, MorePicturesThanAreKeptPrintEachWithItsOwnFields) {
  const char* const fields[] = {"#", "###", "#.##", "####,.##", ".###", "**$###.##", "##."};
  std::vector<std::string> pictures;
  for (int n = 0; n < 1200; ++n) {
    std::string p = "L" + std::to_string(n) + " ";
    for (int k = 0; k <= n % 4; ++k) p += std::string(fields[(n + 3 * k) % 7]) + " / ";
    pictures.push_back(p);
  }
  Values values(1989);
  std::string line;
  for (int round = 0; round < 3; ++round) {
    for (const std::string& picture : pictures) {
      std::vector<double> v(FieldsOf(picture));
      for (double& x : v) x = values.Next();
      line.clear();
      AppendPicture(line, picture, v);
      ASSERT_EQ(line, GeneralPicture(picture, v)) << picture;
    }
  }
}

}  // namespace
}  // namespace payroll
