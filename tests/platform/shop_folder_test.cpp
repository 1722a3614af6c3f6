/*
 * Exercises writeNewRevision, which stores bytes in a folder of the shop under the first free
 * revision name and returns that name. The tests cover the numbering, symbolic links in place of
 * the folder or the file, malformed names and a shop that cannot be written. Failures are checked
 * by BasicError number, and in two cases by message text too.
 */
#include "platform/shop_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/error.h"
#include "support/pdf_tools.h"
#include "support/read_only.h"
#include "support/temp_dir.h"

namespace est {
namespace {

namespace fs = std::filesystem;
using testsupport::errorOf;
using testsupport::fileBytes;
using testsupport::TempDir;

TEST(ShopFolder, MakesTheFolderAndKeepsEveryRevisionBesideTheFirst) {
  TempDir shop;
  EXPECT_EQ(writeNewRevision(shop.path, "quotes", "Q10245", ".pdf", "first"), "Q10245.pdf");
  EXPECT_EQ(writeNewRevision(shop.path, "quotes", "Q10245", ".pdf", "second"), "Q10245-2.pdf");
  EXPECT_EQ(writeNewRevision(shop.path, "quotes", "Q10245", ".pdf", "third"), "Q10245-3.pdf");
  // Numbering belongs to each stem, so Q10246 starts again without a suffix.
  EXPECT_EQ(writeNewRevision(shop.path, "quotes", "Q10246", ".pdf", "other"), "Q10246.pdf");
  EXPECT_EQ(fileBytes(shop / "quotes/Q10245.pdf"), "first");
  EXPECT_EQ(fileBytes(shop / "quotes/Q10245-2.pdf"), "second");
  EXPECT_EQ(fileBytes(shop / "quotes/Q10245-3.pdf"), "third");
  // Nothing of the writing is left behind.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(shop / "quotes")) names.push_back(e.path().filename().string());
  // Three revisions of Q10245 and one of Q10246 make four; a leftover temporary file would raise
  // the count.
  EXPECT_EQ(names.size(), 4u);
  EXPECT_EQ(revisionName("J00000077", ".pdf", 1), "J00000077.pdf");
  EXPECT_EQ(revisionName("J00000077", ".pdf", 12), "J00000077-12.pdf");
}

TEST(ShopFolder, NeverFollowsALinkOutOfTheShop) {
  TempDir shop, elsewhere;
  fs::create_symlink(elsewhere.path, shop / "quotes");
  EXPECT_EQ(errorOf([&] { writeNewRevision(shop.path, "quotes", "Q1", ".pdf", "x"); }), kErrPathFileAccess);
  EXPECT_TRUE(fs::is_empty(elsewhere.path));
  // A link in the place of a revision's name is a name taken, never written through.
  fs::create_directory(shop / "tickets");
  // The link dangles, since stolen.pdf does not exist. An existence check that follows links would
  // call J1.pdf free, and opening it for writing could create the target outside the shop.
  fs::create_symlink(elsewhere / "stolen.pdf", shop / "tickets/J1.pdf");
  EXPECT_EQ(writeNewRevision(shop.path, "tickets", "J1", ".pdf", "ticket"), "J1-2.pdf");
  EXPECT_FALSE(fs::exists(elsewhere / "stolen.pdf"));
  EXPECT_EQ(fileBytes(shop / "tickets/J1-2.pdf"), "ticket");
}

TEST(ShopFolder, NamesAreLettersAndDigitsAndAFolderMustBeAFolder) {
  TempDir shop;
  for (const char* bad : {"../Q1", "Q1/x", "", "..", "Q 1"}) {
    EXPECT_EQ(errorOf([&] { writeNewRevision(shop.path, "quotes", bad, ".pdf", "x"); }), kErrBadFileName) << bad;
  }
  EXPECT_EQ(errorOf([&] { writeNewRevision(shop.path, "../out", "Q1", ".pdf", "x"); }), kErrBadFileName);
  // This needs the refused calls above to have made no folder: if quotes were already a directory,
  // the stream could not open it and the write below would succeed.
  std::ofstream(shop / "quotes") << "a file where the folder should be";
  try {
    writeNewRevision(shop.path, "quotes", "Q1", ".pdf", "x");
    ADD_FAILURE() << "written into a file";
  } catch (const BasicError& e) {
    EXPECT_EQ(e.number(), kErrPathFileAccess);
    EXPECT_EQ(e.plain(), "quotes/ is not a folder");
  }
}

TEST(ShopFolder, AShopThatMayOnlyBeReadSaysSo) {
  TempDir shop;
  // The callback reports through its return value: 0 for the expected refusal, 1 if the write went
  // through, 2 for a different number or message.
  const int result = testsupport::runWhereDirectoriesAreReadOnly({shop.path}, [&] {
    try {
      writeNewRevision(shop.path, "quotes", "Q1", ".pdf", "x");
      std::fprintf(stderr, "written into a read-only shop\n");
      return 1;
    } catch (const BasicError& e) {
      if (e.number() != kErrPermissionDenied || e.plain() != "quotes/ may not be written here") {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
      }
    }
    return 0;
  });
  EXPECT_EQ(result, 0);
  // The refusal must also leave no empty folder behind.
  EXPECT_FALSE(fs::exists(shop / "quotes"));
}

}  // namespace
}  // namespace est
