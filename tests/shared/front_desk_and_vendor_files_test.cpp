#include <gtest/gtest.h>

#include <string>

#include "shared/front_desk_files.h"
#include "shared/numbers.h"
#include "shared/vendor_file.h"

namespace est {
namespace {

TEST(VendorFile, TheFirstRecordWithTheCodeGivesItsCommand) {
  // Two records for A: the first wins; the command loses its trailing blanks and control bytes.
  const std::string file = std::string("Acat a\t\0\0", 9) + "Aother   " + "Z        " + "x";
  const VendorLookup a = findVendorCommand(file, 'A');
  EXPECT_TRUE(a.found);
  EXPECT_EQ(a.command, "cat a");
  const VendorLookup z = findVendorCommand(file, 'Z');
  EXPECT_TRUE(z.found);
  EXPECT_EQ(z.command, "");
  // The partial record at the end is no record.
  EXPECT_FALSE(findVendorCommand(file, 'x').found);
  EXPECT_FALSE(findVendorCommand("", 'A').found);
}

TEST(FrontDeskFiles, CategoriesAndProductsAsStored) {
  std::string categories = "ALETTERHEAD";
  categories.resize(33, ' ');
  categories += "B";  // a short last record
  const auto c = readCategories(categories);
  EXPECT_EQ(c[0].key, 'A');
  EXPECT_EQ(c[0].name, "LETTERHEAD" + std::string(22, ' '));
  EXPECT_EQ(c[1].key, 'B');
  EXPECT_EQ(c[1].name, std::string(32, ' '));
  EXPECT_EQ(c[27].key, ' ');

  std::string products = " BUSINESS CARDS";
  products.resize(25, ' ');
  products += "  17";
  products += std::string(29, '\0');
  const auto p = readProducts(products);
  EXPECT_EQ(p[0].name.substr(0, 14), "BUSINESS CARDS");
  EXPECT_EQ(p[0].slot, "  17");
  EXPECT_FALSE(p[0].empty());
  EXPECT_TRUE(p[1].empty());   // NUL bytes
  EXPECT_TRUE(p[13].empty());  // beyond the file
}

TEST(FrontDeskFiles, AProductFileIsNamedByItsCategoryKey) {
  EXPECT_EQ(productFileName('A'), "productA.dat");
  EXPECT_EQ(productFileName('7'), "product7.dat");
  for (char key : {' ', '/', '\\', ':', '.', '\x7f', '\0'}) EXPECT_EQ(productFileName(key), std::nullopt) << int(key);
}

TEST(PlainNumber, WhatAMoneyOrPercentFieldTakes) {
  for (const char* t : {"25", " 12.50 ", "-5", "+3", ".5", "7.", "999999999999999"}) EXPECT_TRUE(isPlainNumber(t)) << t;
  for (const char* t : {"", " ", "1e9", "abc", "12a", "1.2.3", "1 2", "$25", ".", "-", "1D3", "9999999999999999"}) {
    EXPECT_FALSE(isPlainNumber(t)) << t;
  }
}

}  // namespace
}  // namespace est
