// Two stations deplete the same paper at the same moment, a hundred times over: two processes,
// each running the Stock Manager on the shared stock file, held at a barrier just before the key
// that makes their write and let go together. Every depletion must count.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <string>

#include "modules/stock_manager.h"
#include "modules/stock_shop.h"
#include "platform/virtual_platform.h"

namespace est {
namespace {

using testsupport::StockItemValues;
using testsupport::StockShop;

constexpr int kRounds = 100;
constexpr int kStations = 2;
constexpr Key kBarrierKey = keys::kF12;

// The fixed date of the tests with real pauses, as a station waiting for a lock makes them.
class PausingClock : public FixedClock {
 public:
  PausingClock() : FixedClock("03-15-2026") {}
  void pause(double seconds) override { real_.pause(seconds); }

 private:
  SystemClock real_;
};

// Says "ready" and waits for "go" where the script holds the barrier key, then types Enter.
class BarrierConsole : public VirtualConsole {
 public:
  BarrierConsole(int ready, int go) : ready_(ready), go_(go) {}

 protected:
  Key rawKey(bool block) override {
    const Key k = VirtualConsole::rawKey(block);
    if (k != kBarrierKey) return k;
    char c = 'r';
    if (::write(ready_, &c, 1) != 1 || ::read(go_, &c, 1) != 1) ::_exit(3);
    return keys::kEnter;
  }

 private:
  int ready_;
  int go_;
};

// One station: each round depletes 1000 sheets (one carton) of item 7, the Enter at the cost
// being the key at the barrier.
[[noreturn]] void station(const StockShop& shop, int ready, int go) {
  try {
    VirtualPlatform vp(shop.dir.path);
    BarrierConsole console(ready, go);
    PausingClock clock;
    std::string keys;
    for (int round = 0; round < kRounds; ++round) keys += "R7{Enter}-1000{Enter}{F12}";
    console.script(keys + "{Esc}");
    Platform p{console, clock, vp.printer, vp.paths, vp.programs, vp.settings};
    int column = 0, row = 0;
    const ColorTable colors{0, 15, 1, 0, 0, 14, 4, 0, 0, 11, 1, 7, 1};
    runStockManager(p, column, row, colors, shop.pathTable);
    ::_exit(console.keysLeft() == 0 ? 0 : 2);
  } catch (...) {
    ::_exit(1);
  }
}

// One byte from fd within ten seconds.
bool readByte(int fd) {
  pollfd pfd{fd, POLLIN, 0};
  char c = 0;
  return ::poll(&pfd, 1, 10000) == 1 && ::read(fd, &c, 1) == 1;
}

TEST(StockRace, TwoStationsDepletingTheSamePaperAtOnceLoseNoCarton) {
  StockShop shop;
  StockItemValues item;
  item.mPerCarton = 1;
  item.cartons = 400;
  shop.put(item);

  std::array<pid_t, kStations> pids{};
  std::array<int, kStations> readyFrom{};
  std::array<int, kStations> goTo{};
  for (int i = 0; i < kStations; ++i) {
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) station(shop, ready[1], go[0]);
    ::close(ready[1]);
    ::close(go[0]);
    pids[static_cast<size_t>(i)] = pid;
    readyFrom[static_cast<size_t>(i)] = ready[0];
    goTo[static_cast<size_t>(i)] = go[1];
  }

  bool together = true;
  for (int round = 0; round < kRounds && together; ++round) {
    for (int fd : readyFrom) together = together && readByte(fd);
    const char c = 'g';
    for (int fd : goTo) together = together && ::write(fd, &c, 1) == 1;
  }
  for (int i = 0; i < kStations; ++i) {
    ::close(goTo[static_cast<size_t>(i)]);
    ::close(readyFrom[static_cast<size_t>(i)]);
    int status = 0;
    ASSERT_EQ(::waitpid(pids[static_cast<size_t>(i)], &status, 0), pids[static_cast<size_t>(i)]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "station " << i;
  }
  ASSERT_TRUE(together);

  const StockItem after = shop.item(7);
  EXPECT_EQ(after.values[15], 400 - kRounds * kStations);  // the Stock Manager's cartons
  EXPECT_EQ(after.values[13], 400 - kRounds * kStations);  // the calculation's
  EXPECT_EQ(after.monthlyUsage[3], 3 + kRounds * kStations);
}

}  // namespace
}  // namespace est
