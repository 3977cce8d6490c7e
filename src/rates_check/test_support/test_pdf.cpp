/*
 * Builds a small PDF in memory: a content stream with the lines, five numbered objects, then a
 * cross-reference table of their byte offsets. Offsets are noted while the objects are appended,
 * so nothing may be inserted before them afterwards.
 */
#include "test_pdf.hpp"

#include <cstdio>
#include <stdexcept>

namespace zanvek::rates::testing {

namespace {

// The line as a PDF string in WinAnsi, which matches Latin-1 for the letters
// the tests use.
std::string pdf_string(const std::string& utf8) {
  std::string out = "(";
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte == 0xC2 || byte == 0xC3) {
      // The lead byte gives the top two bits: "é" is C3 A9, so 3 << 6 is C0, and with 29 from the
      // second byte the result is E9.
      byte = static_cast<unsigned char>(((byte & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
    } else if (byte >= 0x80) {
      throw std::invalid_argument("text_pdf takes Latin-1 letters only");
    }
    // Bare parentheses or backslashes would be read as string syntax.
    if (byte == '(' || byte == ')' || byte == '\\') out.push_back('\\');
    out.push_back(static_cast<char>(byte));
  }
  return out + ")";
}

}  // namespace

std::string text_pdf(const std::vector<std::string>& lines) {
  // 14 TL sets the line step that each T* moves down by.
  std::string content = "BT /F1 11 Tf 14 TL 50 800 Td\n";
  for (const auto& line : lines) content += pdf_string(line) + " Tj T*\n";
  content += "ET\n";

  // Object numbers are index plus one, so references such as "5 0 R" depend on this order.
  const std::vector<std::string> objects{
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> "
      "/Contents 5 0 R >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
  };
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const auto offset : offsets) {
    char entry[24];
    // Each entry must be exactly 20 bytes, hence the space before the newline. The first object
    // starts at 9, the length of the header line.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

}  // namespace zanvek::rates::testing
