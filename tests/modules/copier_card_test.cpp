#include "modules/copier_card.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/virtual_console.h"

namespace est {
namespace {

const std::vector<std::string> kProducts = {"BW8500 ", "CLR5540", "CLR7000", "BW9900 "};

class CopierCard : public ::testing::Test {
 protected:
  void SetUp() override {
    s_.pressNumber() = 3;
    s_.pressDescription() = "HEIDEL SM74-4";
    s_.pressSheets() = 1;
    s_.pressRuns() = 4;
    s_.metalPlates() = 4;
    s_.quantity1() = 5000;
    s_.stockEntry() = " 0001/";
    s_.replacedStockEntry() = " 0001/";
    vc_.functionKeys().defineSuiteKeys();
  }
  CopierCardEnd run(std::string_view keys, const std::vector<std::string>& products = kProducts) {
    vc_.script(keys);
    const CopierCardEnd end = editCopierCard(vc_, s_, products);
    EXPECT_EQ(vc_.keysLeft(), 0u);
    EXPECT_EQ(vc_.functionKeys().text(1), "*\r");  // F1 back to the worksheet's
    return end;
  }
  bool heard(int hertz) const {
    for (const ToneRecord& t : vc_.tones()) {
      if (t.hertz == hertz) return true;
    }
    return false;
  }

  VirtualConsole vc_;
  SharedState s_;
};

TEST_F(CopierCard, HundredSetsOfThreeOneSidedAndTwoTwoSidedOriginals) {
  EXPECT_EQ(run("CLR{Enter}100{Enter}3{Enter}2{Enter}12{Enter}"), CopierCardEnd::CopierJob);
  EXPECT_EQ(s_.pressNumber(), 99);
  EXPECT_EQ(s_.pressSheets(), 5);  // originals
  EXPECT_EQ(s_.pressRuns(), 7);    // sides
  EXPECT_EQ(s_.otherPlates(), 7);
  EXPECT_EQ(s_.metalPlates(), 0);
  EXPECT_EQ(s_.quantity1(), 100);
  EXPECT_EQ(s_.stockEntry(), " 012/");
  // The first product beginning with the code typed; the card keeps its fields.
  EXPECT_EQ(s_.pressDescription(), "CLR5540");
  EXPECT_EQ(s_.pressStrings[4], "100");
  EXPECT_EQ(s_.pressStrings[5], "3");
  EXPECT_EQ(s_.pressStrings[6], "2");
  EXPECT_EQ(s_.pressStrings[7], "12");
}

TEST_F(CopierCard, ACopierJobOpensWithItsSavedFields) {
  run("CLR{Enter}100{Enter}3{Enter}2{Enter}12{Enter}");
  // Again: Enter through every field keeps them; a new inventory number replaces the old one.
  EXPECT_EQ(run("{Enter}{Enter}{Enter}{Enter}1000{Enter}"), CopierCardEnd::CopierJob);
  EXPECT_EQ(vc_.text(8, 24, 7), "CLR5540");
  EXPECT_EQ(s_.pressSheets(), 5);
  EXPECT_EQ(s_.quantity1(), 100);
  // 1000 is no inventory number: the stock entry and the stock number entry are emptied.
  EXPECT_EQ(s_.stockEntry(), "");
  EXPECT_EQ(s_.replacedStockEntry(), "");
}

TEST_F(CopierCard, ACodeInNoProductIsKeptAsTyped) {
  EXPECT_EQ(run("ZZ9{Enter}10{Enter}1{Enter}{Enter}{Enter}"), CopierCardEnd::CopierJob);
  EXPECT_EQ(s_.pressDescription(), "ZZ9");
  EXPECT_EQ(s_.pressRuns(), 1);
}

TEST_F(CopierCard, F1OpensTheProductBrowser) {
  // F1 types "?" and Enter: the browser starts at the first product; Down, Down, Enter.
  EXPECT_EQ(run("{F1}{Down}{Down}{Enter}10{Enter}1{Enter}1{Enter}{Enter}"),
            CopierCardEnd::CopierJob);
  EXPECT_EQ(s_.pressDescription(), "CLR7000");
  EXPECT_EQ(s_.pressSheets(), 2);
  EXPECT_EQ(s_.pressRuns(), 3);
}

TEST_F(CopierCard, TheBrowserStopsAtEitherEndWithItsTone) {
  struct Case {
    const char* keys;
    const char* chosen;
    int tone;  // 0: none
  };
  const Case cases[] = {
      {"{End}{Enter}", "BW9900", 2000},  {"{End}{Home}{Enter}", "BW8500", 1000},
      {"{Up}{Enter}", "BW8500", 1000},   {"{End}{Down}{Enter}", "BW9900", 2000},
      {"{PgDn}{Enter}", "BW9900", 2000}, {"{Down}{Down}{Down}{PgUp}{Enter}", "BW8500", 1000},
      {"x{Enter}", "CLR5540", 0},  // any other key steps forward
  };
  for (const Case& k : cases) {
    SetUp();
    vc_.clearTones();
    run(std::string("?{Enter}") + k.keys + "1{Enter}1{Enter}{Esc}");
    EXPECT_EQ(s_.pressDescription(), k.chosen) << k.keys;
    if (k.tone != 0) {
      EXPECT_TRUE(heard(k.tone)) << k.keys;
    } else {
      EXPECT_TRUE(vc_.tones().empty()) << k.keys;
    }
  }
}

TEST_F(CopierCard, LeavingTheBrowserWithoutAChoiceAsksForTheCodeAgain) {
  // Esc in the browser, or stepping past the last product: the code is asked for again.
  EXPECT_EQ(run("?{Enter}{Esc}{Enter}xxxx{Esc}"), CopierCardEnd::Left);
  EXPECT_EQ(s_.pressNumber(), 3);
}

TEST_F(CopierCard, WithoutProductsTheBrowserSaysSo) {
  EXPECT_EQ(run("?{Enter}{Esc}", {}), CopierCardEnd::Left);
  EXPECT_TRUE(vc_.contains("COPIER.DAT Holds No Products. Type a Product Code."));
}

TEST_F(CopierCard, UpFromTheSetsGoesBackToTheCode) {
  EXPECT_EQ(run("BW{Enter}5{Up}CLR7{Enter}{Enter}2{Enter}{Enter}{Enter}"),
            CopierCardEnd::CopierJob);
  EXPECT_EQ(s_.pressDescription(), "CLR7000");
  EXPECT_EQ(s_.quantity1(), 5);
}

TEST_F(CopierCard, EscAtTheCodeOfAnotherPressLeavesTheWorksheetAsItWas) {
  const SharedState before = s_;
  EXPECT_EQ(run("CLR{Esc}"), CopierCardEnd::Left);
  EXPECT_TRUE(s_ == before);
}

TEST_F(CopierCard, ACardWithoutSetsOrOriginalsOnAnotherPressChangesNothing) {
  const SharedState before = s_;
  EXPECT_EQ(run("CLR{Enter}{Esc}"), CopierCardEnd::NotCompleted);
  EXPECT_TRUE(s_ == before);
  EXPECT_EQ(run("CLR{Enter}50{Enter}{Enter}{Enter}{Enter}"), CopierCardEnd::NotCompleted);
  EXPECT_TRUE(s_ == before);
}

TEST_F(CopierCard, ACopierJobLeftWithoutOriginalsGoesBackToPressOne) {
  run("CLR{Enter}100{Enter}3{Enter}2{Enter}{Enter}");
  // The one-sided and two-sided originals emptied: no copier job any more.
  EXPECT_EQ(run("{Enter}{Enter}0{Enter}0{Enter}{Esc}"), CopierCardEnd::NoCopierJob);
  EXPECT_EQ(s_.pressNumber(), 1);
  EXPECT_EQ(s_.pressDescription(), "");
  EXPECT_EQ(s_.pressStrings[6], "");
  EXPECT_EQ(s_.pressStrings[4], "100");
}

TEST_F(CopierCard, EscInACountEndsTheCardWithWhatWasEntered) {
  EXPECT_EQ(run("CLR{Enter}20{Enter}4{Enter}{Esc}"), CopierCardEnd::CopierJob);
  EXPECT_EQ(s_.pressSheets(), 4);
  EXPECT_EQ(s_.quantity1(), 20);
}

TEST_F(CopierCard, KeysBeyondAFieldsWidthAreRefused) {
  run("CLR5540XYZ{Enter}123456789{Enter}1{Enter}{Enter}{Enter}");
  EXPECT_EQ(s_.pressDescription(), "CLR5540");
  EXPECT_EQ(s_.quantity1(), 1234567);
}

}  // namespace
}  // namespace est
