/*
 * Builds one quotation letter from the demo shop's priced letterhead and puts it out twice, as
 * text lines on stdout and as a PDF under /tmp, with no expectations on either.
 */
#include "bidform/quotation_letter.h"

#include <gtest/gtest.h>

#include <iostream>

#include "forms/form_output.h"
#include "platform/virtual_platform.h"
#include "support/demo_shop.h"
#include "support/form_states.h"
#include "support/pdf_tools.h"

namespace est {
namespace {

TEST(QuotationLetter, Peek) {
  testsupport::DemoShop shop;
  VirtualPlatform vp(shop.path);
  SharedState s = testsupport::pricedLetterhead(shop.path);
  const auto letter = makeQuotationLetter(s, shopCostRecords(s, vp.paths),
                                          readShopText(vp.paths, kTermsFileName, kTermsLimit));
  // The leading bar keeps empty lines and leading blanks visible.
  for (const auto& l : letterText(letter)) std::cout << "|" << l << "\n";
  testsupport::writeBytes("/tmp/peek_letter.pdf", letterPdf(letter));
}

}  // namespace
}  // namespace est
