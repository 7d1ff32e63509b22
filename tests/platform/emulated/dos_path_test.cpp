// DOS paths qualified as DOS resolves them: the current drive and folder filled in, separators,
// case, "." and "..", names cut to 8.3, and the paths DOS cannot resolve.
#include "platform/emulated/dos_path.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(DosPath, IsQualifiedAsDosResolvesIt) {
  // An empty optional marks a path that is refused. Each name on the way is cut by itself, to 8
  // characters and 3 of extension: TEMPORARY becomes TEMPORAR and SWAPFILE.TEMP becomes
  // SWAPFILE.TEM. Too long is therefore no error, but a second dot, a name with nothing before its
  // dot, a wildcard or a ".." above the root is.
  struct {
    const char* path;
    std::optional<std::string> qualified;
  } const cases[] = {
      {"C:\\TEMP\\KV.SWP", "C:\\TEMP\\KV.SWP"},
      {"kv.swp", "C:\\KV.SWP"},
      {"c:kv.swp", "C:\\KV.SWP"},
      {"\\temp\\kv.swp", "C:\\TEMP\\KV.SWP"},
      {"c:/temp/kv.swp", "C:\\TEMP\\KV.SWP"},
      {"D:\\KV.SWP", "D:\\KV.SWP"},
      {"", "C:\\"},
      {"C:", "C:\\"},
      {"C:\\", "C:\\"},
      {"C:\\TEMP\\", "C:\\TEMP"},
      {"C:\\\\TEMP\\.\\KV.SWP", "C:\\TEMP\\KV.SWP"},
      {"C:\\TEMP\\..\\KV.SWP", "C:\\KV.SWP"},
      {"C:\\TEMPORARY\\SWAPFILE.TEMP", "C:\\TEMPORAR\\SWAPFILE.TEM"},
      {"C:\\LONGERNAME.", "C:\\LONGERNA"},
      {"C:\\..", std::nullopt},
      {"C:\\KV*.SWP", std::nullopt},
      {"C:\\KV?.SWP", std::nullopt},
      {"C:\\A.B.C", std::nullopt},
      {"C:\\.SWP", std::nullopt},
      {"C:\\A|B", std::nullopt},
      {"C:\\A\tB", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(emulated::QualifiedPath(c.path), c.qualified);
  }
}

TEST(DosPath, TheFolderOfAPathAndAPathInAFolder) {
  EXPECT_EQ(emulated::FolderOf("C:\\TEMP\\KV.SWP"), "C:\\TEMP");
  // The root keeps its backslash where other folders have none at the end, and it is its own
  // folder. PathIn must therefore add a separator after "C:\TEMP" but not after "C:\".
  EXPECT_EQ(emulated::FolderOf("C:\\KV.SWP"), "C:\\");
  EXPECT_EQ(emulated::FolderOf("C:\\"), "C:\\");
  EXPECT_EQ(emulated::PathIn("C:\\TEMP", "KV.SWP"), "C:\\TEMP\\KV.SWP");
  EXPECT_EQ(emulated::PathIn("C:\\", "KV.SWP"), "C:\\KV.SWP");
}

}  // namespace
