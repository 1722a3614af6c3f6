// Twenty thousand random keys typed into the worksheet program, with the calculation program and
// the stand-ins of the outside programs behind it, on a copy of the demo shop. Whatever the keys,
// no error other than the script running out may leave the programs, no number of the shared
// state may become NaN or infinite, nothing may be drawn off the 80 x 25 screen, and the shop's
// files may change only where a save or a new number writes them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>

#include "calc/vaskerod.h"
#include "purge/hestriko.h"
#include "quotefile/tolvanex.h"
#include "launcher/launcher.h"
#include "modules/erase.h"
#include "modules/screen_lines.h"
#include "platform/error.h"
#include "platform/virtual_platform.h"
#include "shared/quote_journal.h"
#include "suite/driver.h"
#include "suite/handover.h"
#include "support/demo_shop.h"
#include "worksheet/korventa_session.h"
#include "worksheet/korventa_windows.h"

namespace est {
namespace {

namespace fs = std::filesystem;

constexpr size_t kKeyCount = 20000;
constexpr int kKeysRemembered = 40;

// Raised from inside a key read, so it passes every handler of the programs (they catch only
// their own run-time errors) and ends the run at the place of the fault.
struct MonkeyFault {
  std::string what;
};

// The virtual console with a look at the machine before each key the program waits for.
class WatchedConsole : public VirtualConsole {
 public:
  std::function<void()> beforeKey;

 protected:
  Key rawKey(bool block) override {
    if (block && beforeKey) beforeKey();
    return VirtualConsole::rawKey(block);
  }
};

template <class T>
struct IsStdArray : std::false_type {};
template <class T, size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

// The first number of the state that is NaN or infinite, as "member[index]"; empty when none.
std::string firstNonFinite(const SharedState& s) {
  std::string found;
  auto check = [&found](const std::string& where, float v) {
    if (found.empty() && !std::isfinite(v)) found = where + " = " + std::to_string(v);
  };
  forEachField(s, [&](const char* name, const auto& member) {
    using M = std::decay_t<decltype(member)>;
    const std::string n = name;
    if constexpr (std::is_same_v<M, float>) {
      check(n, member);
    } else if constexpr (std::is_same_v<M, CalcScalars>) {
      for (size_t i = 0; i < member.values.size(); ++i)
        check(n + "[" + std::to_string(i) + "]", member.values[i]);
    } else if constexpr (IsStdArray<M>::value) {
      using E = typename M::value_type;
      for (size_t i = 0; i < member.size(); ++i) {
        const std::string at = n + "[" + std::to_string(i) + "]";
        if constexpr (std::is_same_v<E, float>) {
          check(at, member[i]);
        } else if constexpr (IsStdArray<E>::value) {
          for (size_t j = 0; j < member[i].size(); ++j)
            check(at + "[" + std::to_string(j) + "]", member[i][j]);
        }
      }
    }
  });
  return found;
}

// Printable characters most of the time, Enter often enough that commands and cells are ended,
// every extended key the keyboard has, and now and then a cell address with its Enter, the one
// command a monkey would hardly ever type by chance. Esc is rare: it leaves for the master menu.
void addRandomKeys(std::mt19937& rng, std::vector<Key>& out) {
  static const Key kExtendedKeys[] = {keys::kHome, keys::kEnd, keys::kPgUp,
                                      keys::kPgDn, keys::kIns, keys::kDel};
  static const Key kArrows[] = {keys::kUp, keys::kDown, keys::kLeft, keys::kRight};
  auto pick = [&rng](int from, int to) {
    return std::uniform_int_distribution<int>(from, to)(rng);
  };
  const int k = pick(0, 199);
  if (k < 10) {
    out.push_back(pick(0, 1) ? 'A' + pick(0, 2) : 'a' + pick(0, 2));
    const int row = pick(1, 12);
    for (char c : std::to_string(row)) out.push_back(c);
    out.push_back(keys::kEnter);
  } else if (k < 130) {
    out.push_back(pick(32, 126));
  } else if (k < 158) {
    out.push_back(keys::kEnter);
  } else if (k < 176) {
    out.push_back(kArrows[pick(0, 3)]);
  } else if (k < 178) {
    out.push_back(keys::kEsc);
  } else if (k < 186) {
    out.push_back(keys::kBackspace);
  } else if (k < 193) {
    out.push_back(keys::functionKey(pick(1, 10)));
  } else {
    out.push_back(kExtendedKeys[pick(0, 5)]);
  }
}

// The programs outside the suite, each as the user meets it: it waits for a key and hands back
// exactly as the suite relies on it to (the stand-ins' own library is not linked into this test
// binary). A code of nullptr hands back with the after-work code, "" ends the program.
void registerOutsidePrograms(ProgramRegistry& registry) {
  struct Outside {
    const char* name;
    const char* code;
  };
  // clang-format off
  static const Outside kOutside[] = {
      {"KVHELP", "KVHELP"}, {"WSPRINT", "P"},       {"JOBTICK", "JT"},     {"BIDFORM", nullptr},
      {"INVOICE", nullptr}, {"DETAIL", nullptr},    {"REPORTS", nullptr},  {"TIMESUM", nullptr},
      {"PREPRESS", nullptr}, {"CAMERA", nullptr},   {"FRONTDSK", nullptr}, {"KVMAINT", nullptr},
      {"PG", nullptr},      {"LAY", nullptr},       {"DELIVERY", nullptr}, {"TALVESK", nullptr},
      {"BRIMSOL", ""},      {"BRIMAR", ""},         {"MENU", ""},
  };
  // clang-format on
  for (const Outside& o : kOutside) {
    const char* code = o.code;
    registry.add(o.name, [code](SharedState& s, Platform& p) {
      p.console.readKey();
      if (code != nullptr && *code == '\0') return Handover::exitToShell();
      if (code != nullptr) {
        s.returnCode = code;
      } else if (!s.returnCode.empty()) {
        s.returnCode = s.calculatedFlag == 1 ? "700" : "440";
      }
      return Handover::replaceWith(s.pathTable[PathEntry::kWorksheetProgram]);
    });
  }
}

using Snapshot = std::map<std::string, std::string>;

Snapshot snapshot(const std::string& dir) {
  Snapshot files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[fs::relative(e.path(), dir).string()] = bytes.str();
  }
  return files;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

class MonkeyShop : public ::testing::Test {
 protected:
  void SetUp() override {
    vp_ = std::make_unique<VirtualPlatform>(shop_.path);
    LaunchPreparation launch = prepareLaunch(vp_->paths, vp_->settings);
    ASSERT_TRUE(launch.ok);
    state_ = launch.state;
    platform_ = std::make_unique<Platform>(
        Platform{console_, vp_->clock, vp_->printer, vp_->paths, vp_->programs, vp_->settings});
    registry_.add(kKorventaName,
                  [this](SharedState& s, Platform& p) { return runKorventa(s, p, windows_); });
    registry_.add(kVaskerodName, [](SharedState& s, Platform& p) { return runVaskerod(s, p); });
    // The quote filing program itself, so that a save, a list or a purge really happens.
    registry_.add(kTolvanexName, [](SharedState& s, Platform& p) { return runTolvanex(s, p); });
    registry_.add(kHestrikoName, [](SharedState& s, Platform& p) { return runHestriko(s, p); });
    registerOutsidePrograms(registry_);

    // A quotation with the worksheet open: the shop's new worksheet, as the master menu leaves it.
    CostFile cost(vp_->paths.resolve(state_.pathTable[PathEntry::kCostFile]));
    state_.estimateMode = 2;
    state_.modeSelection = " 2";
    fullErase(state_, cost);
    state_.pressCount = 7;
    state_.returnCode = "440";
  }

  // The files a save (the quote, detail and index files), a new number (the counter) or the
  // settings file created empty at the first start may change.
  std::set<std::string> writableFiles() const {
    std::set<std::string> names{"KVMACRO.DAT", "PURGE.DAT"};
    for (int entry : {PathEntry::kQuoteFile, PathEntry::kQuoteDetailFile,
                      PathEntry::kQuoteIndexFile, PathEntry::kNumberCounterFile}) {
      names.insert(
          upper(fs::path(vp_->paths.resolve(state_.pathTable[entry])).filename().string()));
    }
    // The journal that keeps a save whole sits beside the quote file.
    names.insert(upper(fs::path(saveJournalPath(vp_->paths.resolve(state_.pathTable[PathEntry::kQuoteFile])))
                           .filename()
                           .string()));
    return names;
  }

  // The files of a job in several parts that a calculation keeps: "multistk." and two
  // characters of the number, and the part summary named by the number and the month.
  bool multiPartFile(const std::string& name) const {
    const std::string month = "." + vp_->clock.date().substr(0, 2);
    return upper(name).rfind("MULTISTK.", 0) == 0 ||
           (name.size() > month.size() && name.compare(name.size() - month.size(), month.size(), month) == 0);
  }

  // Types the keys into the worksheet program, started again whenever it ends at the shell;
  // the first fault, or empty when there was none.
  std::string typeInto(const std::vector<Key>& script) {
    for (Key k : script) console_.press(k);
    // The keys up to the one about to be read, for a fault's report.
    auto lastKeys = [&] {
      std::string out;
      const int read = console_.keysRead();
      for (int i = std::max(0, read - kKeysRemembered); i < read; ++i) {
        out += "{" + keyName(script[static_cast<size_t>(i)]) + "}";
      }
      return out;
    };
    // Each check is made at the moment the program asks for a key.
    console_.beforeKey = [&] {
      std::string fault;
      const std::string bad = firstNonFinite(state_);
      if (!bad.empty()) fault = "a number of the state is not finite: " + bad;
      const std::string message = console_.text(kMessageRow, 1, Console::kCols);
      // The general error message of the handler: a run-time error nobody meant (an illegal
      // function call among them, which a draw off the screen or a colour out of range raises).
      if (message.find("Error #'s:") != std::string::npos) fault = "an unexpected run-time error";
      if (message.find("Device I/O or Network Problem") != std::string::npos)
        fault = "a device error";
      if (fault.empty()) return;
      throw MonkeyFault{fault + " after " + std::to_string(console_.keysRead()) +
                        " keys, the last " + lastKeys() + "; the screen:\n" + console_.dump()};
    };

    ProgramDriver driver(registry_);
    std::string fault;
    while (console_.keysLeft() > 0) {
      ++starts_;
      try {
        if (driver.run(kKorventaName, state_, *platform_, 1 << 20).stepLimitReached) {
          fault = "the programs kept switching without asking for a key";
        }
      } catch (const ScriptExhausted&) {
        break;
      } catch (const MonkeyFault& f) {
        fault = f.what;
      } catch (const std::exception& e) {
        fault = std::string("an exception left the programs: ") + e.what() + " after " +
                std::to_string(console_.keysRead()) + " keys, the last " + lastKeys() +
                "; the screen:\n" + console_.dump();
      }
      if (!fault.empty()) break;
      // Back at the shell (X at the master menu): the user starts the worksheet again.
      state_.returnCode = "440";
    }
    console_.beforeKey = nullptr;
    return fault;
  }

  testsupport::DemoShop shop_;
  std::unique_ptr<VirtualPlatform> vp_;
  WatchedConsole console_;
  std::unique_ptr<Platform> platform_;
  ProgramRegistry registry_;
  SharedState state_;
  KorventaWindows windows_ = korventaWindows();  // the windows of the installed program
  int starts_ = 0;
};

class WorksheetMonkey : public MonkeyShop, public ::testing::WithParamInterface<unsigned> {};

TEST_P(WorksheetMonkey, RandomKeysLeaveTheStateFiniteTheScreenInsideAndTheShopUnharmed) {
  const Snapshot before = snapshot(shop_.path);
  std::mt19937 rng(GetParam());
  std::vector<Key> script;
  while (script.size() < kKeyCount) addRandomKeys(rng, script);
  script.resize(kKeyCount);

  const std::string fault = typeInto(script);
  ASSERT_EQ(fault, "") << "seed " << GetParam();
  EXPECT_EQ(firstNonFinite(state_), "");
  EXPECT_GE(static_cast<size_t>(console_.keysRead()), kKeyCount - 1);

  const Snapshot after = snapshot(shop_.path);
  const std::set<std::string> writable = writableFiles();
  for (const auto& [name, bytes] : after) {
    auto was = before.find(name);
    if (was != before.end() && was->second == bytes) continue;
    EXPECT_TRUE(writable.count(upper(name)) > 0 || multiPartFile(name))
        << name << (was == before.end() ? " was created" : " was changed");
  }
  for (const auto& [name, bytes] : before) {
    EXPECT_TRUE(after.count(name) > 0) << name << " was deleted";
  }
  RecordProperty("program_starts", starts_);
  RecordProperty("keys_read", console_.keysRead());
}

// The monkey's own checks must see what they look for: a draw off the screen (here from a
// window), which the console refuses with an illegal function call ...
TEST_F(MonkeyShop, ADrawOffTheScreenIsCaughtAtTheNextKey) {
  windows_.segments = [](KorventaSession& k, std::string_view) { k.p.console.printAt(26, 1, "x"); };
  const std::string fault = typeInto({keys::kEnter, keys::kEnter});
  EXPECT_EQ(fault.substr(0, 29), "an unexpected run-time error ");
}

// ... and a bad number wherever it stands.
TEST(MonkeyCheck, FindsANumberThatIsNotFiniteInAnyPartOfTheState) {
  SharedState s;
  EXPECT_EQ(firstNonFinite(s), "");
  s.rowCosts[2][36] = std::numeric_limits<float>::infinity();
  EXPECT_EQ(firstNonFinite(s).substr(0, 15), "rowCosts[2][36]");
  s = SharedState{};
  s.calcScalars.values[3] = std::nanf("");
  EXPECT_EQ(firstNonFinite(s).substr(0, 17), "calcScalars[3] = ");
  s = SharedState{};
  s.outCount = -std::numeric_limits<float>::infinity();
  EXPECT_EQ(firstNonFinite(s).substr(0, 8), "outCount");
}

INSTANTIATE_TEST_SUITE_P(Seeds, WorksheetMonkey, ::testing::Values(20261231u, 7u));

}  // namespace
}  // namespace est
