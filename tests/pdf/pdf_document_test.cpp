#include "pdf/pdf_document.h"

#include <gtest/gtest.h>

#include "support/pdf_tools.h"

namespace est {
namespace {

using testsupport::pdfRenders;
using testsupport::pdfText;

TEST(PdfDocument, WritesAPdfWhoseTextReadsBackInItsColumns) {
  PdfDocument doc;
  doc.paragraph("NORTHGATE PRESS", {18, true, PdfFont::Serif, PdfAlign::Center});
  doc.rule();
  doc.columns({{0, 150, "Quantity", {}}, {200, 150, "Price", {10, false, PdfFont::Sans, PdfAlign::Right}}});
  doc.columns({{0, 150, "1,000", {}}, {200, 150, "$1,234.56", {10, false, PdfFont::Sans, PdfAlign::Right}}});
  doc.paragraph("Caf\xC3\xA9 cr\xC3\xA8me", {10, false, PdfFont::Mono});
  const std::string bytes = doc.finish("Quotation 10245");
  ASSERT_EQ(bytes.substr(0, 5), "%PDF-");
  EXPECT_EQ(doc.pageCount(), 1);
  const std::string text = pdfText(bytes);
  EXPECT_NE(text.find("NORTHGATE PRESS"), std::string::npos) << text;
  EXPECT_NE(text.find("$1,234.56"), std::string::npos) << text;
  EXPECT_NE(text.find("Caf\xC3\xA9 cr\xC3\xA8me"), std::string::npos) << text;
  // A line of columns stays one line of text.
  EXPECT_NE(text.find("1,000"), std::string::npos);
  EXPECT_LT(text.find("1,000"), text.find("$1,234.56"));
  const size_t lineStart = text.rfind('\n', text.find("1,000")) + 1;
  const std::string line = text.substr(lineStart, text.find('\n', lineStart) - lineStart);
  EXPECT_NE(line.find("$1,234.56"), std::string::npos) << line;
  EXPECT_TRUE(pdfRenders(bytes));
}

TEST(PdfDocument, FlowsOntoANewPageAndKeepsLongWordsAndBadBytes) {
  PdfDocument doc;
  for (int i = 0; i < 120; ++i) doc.paragraph("Line " + std::to_string(i) + " of a long ticket");
  // Not UTF-8: each bad byte becomes "?" and the rest is still drawn.
  doc.paragraph("bad \xFF byte");
  doc.paragraph(std::string(300, 'W'));
  const std::string bytes = doc.finish("long");
  EXPECT_GE(doc.pageCount(), 2);
  const std::string text = pdfText(bytes);
  EXPECT_NE(text.find("Line 0 of"), std::string::npos);
  EXPECT_NE(text.find("Line 119 of"), std::string::npos);
  EXPECT_NE(text.find("bad ? byte"), std::string::npos) << text;
  EXPECT_TRUE(pdfRenders(bytes, doc.pageCount()));
}

TEST(PdfDocument, IsFinishedOnce) {
  PdfDocument doc;
  doc.paragraph("x");
  doc.finish("t");
  EXPECT_THROW(doc.finish("t"), std::runtime_error);
}

}  // namespace
}  // namespace est
