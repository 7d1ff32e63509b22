// The DOS scanner's verdicts from the bytes of a file, however they are cut into reads.
#include "scanners/miravelt_dos/file_verdict.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Built from halves, so that this source is not itself the test file.
const std::string Eicar =
    std::string("X5O!P%@AP[4\\PZX54(P^)7CC)7}$") + "EICAR-STANDARD-ANTIVIRUS-TEST-FILE!$H+H*";
// Nineteen bytes long; the case that cuts it to 18 drops just the last one.
const std::string Marker = std::string("KELVORIN-TEST") + "-VIRUS";

// Feeds the bytes in order and stops at the marker, as no later byte is needed then. Empty input
// is never fed, so its verdict is that of a fresh object. chunk must be above 0, or the loop would
// not advance, and at most 65535 to fit the uint16_t count.
std::string VerdictOf(const std::string& bytes, size_t chunk) {
  miravelt_dos::FileVerdict verdict;
  for (size_t at = 0; at < bytes.size() && !verdict.MarkerFound(); at += chunk) {
    // The last read may be short: 5019 bytes by 2048 give 2048, 2048 and 923.
    size_t count = std::min(chunk, bytes.size() - at);
    verdict.Feed(reinterpret_cast<const uint8_t*>(bytes.data() + at), uint16_t(count));
  }
  text::TextView name = verdict.VirusName();
  return std::string(reinterpret_cast<const char*>(name.data), name.length);
}

// An empty virus means that nothing may be reported.
struct Case {
  const char* what;
  std::string bytes;
  const char* virus;
};

TEST(FileVerdict, FindsTheMarkerAndTheEicarFile) {
  // In the false start, 14 bytes match before a K comes where V is due; that K must count as a new
  // beginning.
  const Case cases[] = {
      {"empty", "", ""},
      {"clean", "MZ a program", ""},
      {"the marker", "abc" + Marker + "def", "Test.Kelvorin"},
      {"the marker after a false start", "KELVORIN-TEST-" + Marker, "Test.Kelvorin"},
      {"the marker cut short", Marker.substr(0, 18), ""},
      {"the marker past 128 bytes", std::string(5000, 'x') + Marker, "Test.Kelvorin"},
      {"EICAR alone", Eicar, "EICAR-Test-File"},
      {"EICAR and white space", Eicar + " \t\r\n\x1A", "EICAR-Test-File"},
      {"EICAR padded to 128 bytes", Eicar + std::string(128 - Eicar.size(), ' '),
       "EICAR-Test-File"},
      {"EICAR in a file of 129 bytes", Eicar + std::string(129 - Eicar.size(), ' '), ""},
      {"EICAR with text after it", Eicar + "x", ""},
      {"EICAR not at the start", " " + Eicar, ""},
      {"EICAR cut short", Eicar.substr(0, Eicar.size() - 1), ""},
      {"the marker wins over EICAR", Eicar + Marker, "Test.Kelvorin"},
  };
  for (const Case& c : cases) {
    // Reads of 1 and 7 bytes split the marker and EICAR across calls, so a match must carry over
    // from one Feed to the next; 2048 hands the short cases over whole.
    for (size_t chunk : {size_t(1), size_t(7), size_t(2048)})
      EXPECT_EQ(VerdictOf(c.bytes, chunk), c.virus) << c.what << ", read " << chunk << " at a time";
  }
}

}  // namespace
