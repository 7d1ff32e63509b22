#include "shell/drive_action.h"

#include <cstdint>

#include "controls/pick_list.h"
#include "platform/pc.h"
#include "runtime/heap.h"
#include "runtime/static_object.h"
#include "screen/screen_kit.h"
#include "shell/saved_screen.h"
#include "text/cp866_literal.h"

namespace shell {

namespace {

using text::operator""_cp866;

constexpr uint8_t DriveCount = 27;
constexpr uint8_t DriveTextLength = 4;

using DriveEntry = text::ShortString<DriveTextLength>;
// The pick list reads its entries as a length byte and four characters each, back to back.
static_assert(sizeof(DriveEntry) == DriveTextLength + 1);

// DriveTexts: " *  ", then " A: " to " Z: ". The program holds the first two; each further
// drive's entry is the one before with the next letter.
constexpr auto AnyDrive = " *  "_cp866;
constexpr auto FirstDrive = " A: "_cp866;
constexpr uint8_t DriveLetterIndex = 1;

// The table that the pick list reads through its far pointer lives on the heap for the time of
// the action, so that it lies in the PC's memory on every machine.
struct DriveTable {
  DriveTable() {}  // left as the heap gives it: FillDriveTexts writes every entry
  DriveEntry entries[DriveCount];
};

// A new table of DriveTexts, filled afresh by every Drive action.
DriveTable* FillDriveTexts() {
  DriveTable* table = runtime::New<DriveTable>();
  table->entries[0] = AnyDrive;
  DriveEntry drive = FirstDrive;
  for (uint8_t i = 1; i < DriveCount; ++i) {
    table->entries[i] = drive;
    ++drive[DriveLetterIndex];
  }
  return table;
}

DriveEntry chosenDrive;
runtime::StaticObject<controls::PickList> DrivePicker;

}  // namespace

text::TextView DriveText() {
  return chosenDrive;
}

void ForgetDriveText() {
  chosenDrive = DriveEntry{};
}

// However the list was left, Enter or Esc, the highlighted entry is taken.
void DriveAction() {
  SaveScreen();
  screen::MainScreen->DrawShadowedBox(34, 10, 42, 16, 0x39, screen::SingleFrame);
  DriveTable* driveTexts = FillDriveTexts();
  controls::PickList& picker = DrivePicker.Construct(35, 11, 6, 5, text::TextView{});
  picker.SetItems(pc::FarAddressOf(driveTexts->entries), DriveCount, DriveTextLength);
  picker.RunAlone();
  chosenDrive = driveTexts->entries[picker.ChosenIndex() - 1];
  DrivePicker.Destroy();
  runtime::Delete(driveTexts);
  RestoreScreen();
}

}  // namespace shell
