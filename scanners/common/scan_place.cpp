/*
 * Turns a command into a folder and walks it for a visitor. FindPlace comes first; its folder is
 * usable only while problem is empty. WalkPlace then puts a WithoutFile between the walk and the
 * caller's visitor when a previous report must be left out.
 */
#include "scanners/common/scan_place.h"

#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <system_error>

#include "scanners/common/report_file.h"
#include "scanners/common/shown_text.h"

namespace scanner {

namespace fs = std::filesystem;

namespace {

// Hands every entry on but one regular file.
class WithoutFile : public TreeVisitor {
 public:
  WithoutFile(TreeVisitor& visitor, const struct stat& left) : visitor_(visitor), left_(left) {}

  void RegularFile(const WalkEntry& entry) override {
    // Device and inode decide, not the name, so the report is recognised by whatever path the walk
    // reaches it; a hard link to it is skipped too.
    if (entry.status.st_dev == left_.st_dev && entry.status.st_ino == left_.st_ino) return;
    visitor_.RegularFile(entry);
  }
  void Link(const WalkEntry& entry) override { visitor_.Link(entry); }
  void SpecialFile(const WalkEntry& entry) override { visitor_.SpecialFile(entry); }
  void PseudoFile(const WalkEntry& entry) override { visitor_.PseudoFile(entry); }
  void Unreadable(const std::string& path) override { visitor_.Unreadable(path); }
  // Has to be forwarded: the base class answers false, and the walk would run on after the wrapped
  // visitor wanted it stopped.
  bool Stopped() const override { return visitor_.Stopped(); }

 private:
  TreeVisitor& visitor_;
  const struct stat& left_;
};

}  // namespace

Place FindPlace(const ScanCommand& command) {
  Place place;
  switch (command.place) {
    case PlaceKind::CurrentFolder:
      place.folder = ".";
      break;
    case PlaceKind::Folder:
      place.folder = command.folder;
      break;
    case PlaceKind::Drive:
      if (std::optional<fs::path> mapped = DriveFolder(command.driveLetter)) {
        place.folder = *mapped;
        break;
      }
      // Returns before the folder check below, which would overwrite this message since
      // place.folder is still empty.
      place.problem = std::string("Drive ") + command.driveLetter + ": is not mapped: set " +
                      DriveVariable(command.driveLetter) + " to a folder";
      return place;
  }
  std::error_code error;
  if (!fs::is_directory(place.folder, error))
    place.problem = "Folder not found: " + Shown(place.folder);
  return place;
}

std::string AbsoluteName(const fs::path& path) {
  std::error_code error;
  fs::path absolute = fs::canonical(path, error);
  // canonical fails for a path that does not exist; then "/a/b/../c" becomes "/a/c" by its text
  // alone.
  if (error) absolute = fs::absolute(path, error).lexically_normal();
  return absolute.string();
}

void WalkPlace(const fs::path& folder, const ScanCommand& command, TreeVisitor& visitor) {
  // The place itself may be a link: the user named it.
  int place = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A failed open goes on as -1, which the walk reports as an unreadable folder.
  WalkPlace(place, folder, command, visitor);
  if (place >= 0) close(place);
}

void WalkPlace(int place, const fs::path& folder, const ScanCommand& command,
               TreeVisitor& visitor) {
  std::optional<struct stat> report;
  if (!command.reportName.empty()) report = PreviousReport(command.reportName);
  if (!report) return WalkTree(place, folder, visitor);
  WithoutFile without(visitor, *report);
  WalkTree(place, folder, without);
}

}  // namespace scanner
