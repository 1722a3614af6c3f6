#pragma once
// The whole suite in one process on a copy of the demo shop: the worksheet program, the
// calculation, the quote filing program, the purge-list builder, the help program, the bid form
// and the job ticket, and the stand-ins of the other outside programs, as the launcher leaves them (the master menu, no mode of work). A run types its keys
// until the script is used up; the screen at which the programs then wait is the one to look at.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bidform/bidform.h"
#include "calc/vaskerod.h"
#include "help/kvhelp.h"
#include "jobticket/jobtick.h"
#include "launcher/launcher.h"
#include "platform/virtual_platform.h"
#include "purge/hestriko.h"
#include "quotefile/tolvanex.h"
#include "standins/standins.h"
#include "suite/driver.h"
#include "support/demo_shop.h"
#include "worksheet/korventa_session.h"

namespace est::testsupport {

class WholeSuite : public ::testing::Test {
 protected:
  // The flows are followed from a shop that has saved no quotation yet: the first save goes to
  // slot 1. (SetUp may run again within a test, over the files the test has made.)
  WholeSuite() { emptyDemoQuoteFiles(shop_.path); }

  void SetUp() override {
    vp_ = std::make_unique<VirtualPlatform>(shop_.path);
    platform_ = std::make_unique<Platform>(vp_->platform());
    LaunchPreparation launch = prepareLaunch(vp_->paths, vp_->settings);
    ASSERT_TRUE(launch.ok);
    state_ = launch.state;
    state_.todayDate = "12/31/26";
    registry_.add(kKorventaName,
                  [this](SharedState& s, Platform& p) { return runKorventa(s, p, windows_); });
    registry_.add(kVaskerodName, [](SharedState& s, Platform& p) { return runVaskerod(s, p); });
    registry_.add(kTolvanexName, [](SharedState& s, Platform& p) { return runTolvanex(s, p); });
    registry_.add(kHestrikoName, [](SharedState& s, Platform& p) { return runHestriko(s, p); });
    registry_.add(kHelpName, [](SharedState& s, Platform& p) { return runKvhelp(s, p); });
    registry_.add(kBidFormName, [](SharedState& s, Platform& p) { return runBidForm(s, p); });
    registry_.add(kJobTicketName, [](SharedState& s, Platform& p) { return runJobTicket(s, p); });
    registerStandins(registry_, state_.pathTable);
    // Each program notes that it ran, whether the run ends normally or the script runs out.
    for (const std::string& name : registry_.names()) {
      ProgramFunction fn = *registry_.find(name);
      watched_.add(name, [this, name, fn](SharedState& s, Platform& p) {
        ran_.push_back(name);
        return fn(s, p);
      });
    }
    driver_ = std::make_unique<ProgramDriver>(watched_);
  }

  // Puts a program of the test's own in the place of the one of that name.
  void replaceProgram(const std::string& name, ProgramFunction fn) {
    watched_.add(name, [this, name, fn](SharedState& s, Platform& p) {
      ran_.push_back(name);
      return fn(s, p);
    });
  }

  // Types the script (VirtualConsole::script notation) and runs the programs until it is used up
  // (or they end at the shell). One script per test: a second would start the programs afresh.
  void type(const std::string& keys) {
    screen().script(keys);
    try {
      run_ = driver_->run(kKorventaName, state_, *platform_);
    } catch (const ScriptExhausted&) {
    }
  }

  VirtualConsole& screen() { return vp_->console; }
  std::string at(int row, int col, int length) { return screen().text(row, col, length); }
  bool shows(std::string_view text) { return screen().contains(text); }
  const std::vector<ProgramStart>& starts() { return driver_->runner().starts(); }
  // The programs that ran, by base name, one blank between them.
  std::string ranNames() {
    std::string names;
    for (const std::string& name : ran_) names += (names.empty() ? "" : " ") + name;
    return names;
  }
  // The programs started, as named, one blank between them.
  std::string startedNames() {
    std::string names;
    for (const ProgramStart& start : starts()) names += (names.empty() ? "" : " ") + start.name;
    return names;
  }
  std::string shopFile(const std::string& name) { return shop_.path + "/" + name; }

  DemoShop shop_;
  std::unique_ptr<VirtualPlatform> vp_;
  std::unique_ptr<Platform> platform_;
  SharedState state_;
  KorventaWindows windows_;
  ProgramRegistry registry_;
  ProgramRegistry watched_;
  std::vector<std::string> ran_;
  std::unique_ptr<ProgramDriver> driver_;
  DriverRun run_;
};

// The places a flow comes back to, told from the screen at which the programs wait.
inline constexpr std::string_view kMasterMenuTitle = "F U L L   P R O D U C T I O N";
inline constexpr std::string_view kCommandPromptText = "ESC=Menu    Enter Command or Letter/Number:";

}  // namespace est::testsupport
