/*
 * Joins the parts of a message into one string for a single DOS write; Line hands the same bytes
 * to the report, if there is one.
 */
#include "scanners/miravelt_dos/scan_output.h"

#include "platform/dos_calls.h"

namespace miravelt_dos {

namespace {

// A line is written in one call, so that it arrives whole; what passes 255 characters is cut.
text::String Joined(std::initializer_list<text::TextView> parts, bool lineEnd) {
  text::String line;
  for (text::TextView part : parts)
    line.Append(part);
  if (lineEnd) {
    // Cut before the line end is added: of 255 characters at most 253 are text, so CR and LF still
    // fit.
    line.Truncate(text::String::Capacity - 2);
    line.Append('\r');
    line.Append('\n');
  }
  return line;
}

}  // namespace

void ScanOutput::Line(std::initializer_list<text::TextView> parts) {
  text::String line = Joined(parts, true);
  dos::WriteFile(dos::StandardOutput, pc::FarAddressOf(line.Data()), line.Length());
  if (report_ != nullptr) report_->Write(line.Data(), line.Length());
}

void ScanOutput::Say(std::initializer_list<text::TextView> parts, bool lineEnd) {
  text::String line = Joined(parts, lineEnd);
  dos::WriteFile(dos::StandardOutput, pc::FarAddressOf(line.Data()), line.Length());
}

text::TextView TextOf(const char* asciiz) {
  uint8_t length = 0;
  // The length must fit in one byte, so a longer name is cut; the result points into asciiz.
  while (asciiz[length] != 0 && length < 255)
    ++length;
  return {reinterpret_cast<const uint8_t*>(asciiz), length};
}

}  // namespace miravelt_dos
