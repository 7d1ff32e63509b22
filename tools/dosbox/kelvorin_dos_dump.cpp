// kelvorin-dos-dump SNAPS.BIN
//
// Prints the snapshot file that the DOSBox key harness wrote in DOSBox in the text of
// kelvorin-sim (snapshot_text.h). Exit status: 0 printed; 1 the file is missing, empty or
// malformed; 2 bad arguments.
#include <cstdio>
#include <string>

#include "tools/dosbox/snapshot_text.h"
#include "tools/script/file_bytes.h"
#include "tools/script/snapshot_file.h"

namespace {

constexpr int BadFile = 1;
constexpr int BadArguments = 2;

int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "kelvorin-dos-dump: %s\n", message.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return Fail(BadArguments, "usage: kelvorin-dos-dump SNAPS.BIN");
  std::string path = argv[1];
  std::optional<std::vector<uint8_t>> bytes = script::ReadFileBytes(path);
  if (!bytes) return Fail(BadFile, "cannot read " + path);
  script::Result<std::vector<script::SnapshotRecord>> records = script::ReadSnapshotFile(*bytes);
  if (!records.ok()) return Fail(BadFile, path + ": " + records.error);
  if (records.value.empty()) return Fail(BadFile, path + ": no records (did the harness run?)");
  std::fputs(dosbox::SnapshotText(records.value).c_str(), stdout);
  return 0;
}
