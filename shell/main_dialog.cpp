#include "shell/main_dialog.h"

#include <cstdint>

#include "controls/check_list.h"
#include "controls/field_style.h"
#include "controls/form_manager.h"
#include "controls/masked_string_field.h"
#include "controls/navigation_keys.h"
#include "controls/push_button.h"
#include "input/mouse_input.h"
#include "runtime/static_object.h"
#include "screen/screen_kit.h"
#include "shell/drive_action.h"
#include "shell/information_screens.h"
#include "shell/saved_screen.h"
#include "shell/scan_action.h"
#include "shell/scan_options.h"
#include "shell/shell_texts.h"
#include "text/cp866_literal.h"
#include "text/packed_texts.h"

namespace shell {

namespace {

using controls::FormAction;
using runtime::StaticObject;
using text::operator""_cp866;

// The form's results and what they choose.
constexpr FormAction ResultAdvert = 11;
constexpr FormAction ResultAbout = 10;
constexpr FormAction ResultCheck = 9;
constexpr FormAction ResultDrive = controls::ActionFinish;  // also F10
constexpr FormAction ResultExit = controls::ActionCancel;   // also Esc

constexpr uint8_t LoopEnded = 3;
constexpr int16_t SerialFieldId = 5;

constexpr uint8_t ButtonRow = 21;

enum Button : uint8_t { AdvertButton, AboutButton, CheckButton, DriveButton, ExitButton, Buttons };

void CheckFromDialog();
void EndLoop();

// A button and what its result chooses, whether the button or a key gave it. Called through the
// table, each action is a function with a frame of its own: inlined into one dispatch, their
// frames were one, and the drive list's deep calls ran below the Check action's strings.
struct ButtonLayout {
  uint8_t column;
  FormAction result;
  void (*action)();
};

constexpr ButtonLayout ButtonLayouts[Buttons] = {
    {15, ResultAdvert, AdvertisementAction},
    {30, ResultAbout, AboutAction},
    {40, ResultCheck, CheckFromDialog},
    {50, ResultDrive, DriveAction},
    {60, ResultExit, EndLoop},
};

// In the order of the buttons.
constexpr text::ShortString<12> ButtonCaptions[Buttons] = {
    " Avertising "_cp866, " About "_cp866, " Check "_cp866, " Drive "_cp866, " Exit "_cp866,
};
constexpr auto PackedButtonCaptions = text::Pack<ButtonCaptions>();

constexpr auto SerialPicture = "#####"_cp866;

StaticObject<controls::CheckList> OptionList;
StaticObject<controls::MaskedStringField> SerialField;
StaticObject<controls::PushButton> PushButtons[Buttons];
StaticObject<controls::NavigationKeys> FormKeys;
StaticObject<controls::FormManager> MainForm;
bool mainFormBuilt = false;
uint8_t LoopState = 0;

void SetDialogColours() {
  controls::FieldStyle& style = *controls::MainFieldStyle;
  style.SetLabelColours(0x1B, 0x00, 0x1E, 0x00);
  style.SetButtonColours(0x30, 0x00, 0x3E, 0x00);
  style.SetCheckColours(0x1B, 0x13, 0x1E, 0x1B);
  style.SetEntryColours(0x1E, 0x07, 0x46, 0x1E);
}

// The form's list of an earlier pass is released first: the controls stay as they are.
FormAction RunMainForm() {
  if (mainFormBuilt) MainForm.Destroy();
  screen::MainScreen->DrawShadowedBox(5, 7, 75, 23, 0x1B, screen::DoubleFrame);
  controls::FormManager& form = MainForm.Construct();
  mainFormBuilt = true;
  form.Add(OptionList.Get());
  form.Add(SerialField.Get());
  for (StaticObject<controls::PushButton>& button : PushButtons)
    form.Add(button.Get());
  form.Add(FormKeys.Get());
  return form.Run();
}

// The serial field's copy of its text is a whole string; taken here, apart from the Check action,
// it is off the stack again before the scan's deep calls run on it.
[[gnu::noinline]] text::ShortString<SerialPicture.Length()> SerialDigits() {
  return SerialField->GetText();
}

// The scan takes the dialog's controls as they are; none changes while it runs.
void CheckFromDialog() {
  ScanInputs inputs;
  for (uint8_t option = 1; option <= OptionCount; ++option)
    inputs.options[option - 1] = OptionList->IsOn(option);
  const text::ShortString<SerialPicture.Length()> serialDigits = SerialDigits();
  inputs.serialText = serialDigits;
  inputs.driveText = DriveText();
  CheckAction(inputs);
}

void EndLoop() {
  LoopState = LoopEnded;
}

void Dispatch(FormAction result) {
  for (const ButtonLayout& layout : ButtonLayouts) {
    if (layout.result == result) layout.action();
  }
}

}  // namespace

// The dialog starts afresh with the program, as a program loaded anew would find its data.
void BuildControls() {
  mainFormBuilt = false;
  LoopState = 0;
  ForgetDriveText();
  SetDialogColours();
  FormKeys.Construct();
  controls::CheckList& options = OptionList.Construct(8, 9, 65, 10, text::TextView{});
  for (uint8_t option = 1; option <= OptionCount; ++option)
    options.AddItem(OptionText(option), 0, false);
  controls::MaskedStringField& serial = SerialField.Construct(57, 19, SerialPicture);
  serial.SetLabel(MainTexts->serialLabel);
  serial.SetId(SerialFieldId);
  text::PackedReader captions(PackedButtonCaptions);
  for (uint8_t i = 0; i < Buttons; ++i) {
    const ButtonLayout& layout = ButtonLayouts[i];
    PushButtons[i].Construct(layout.column, ButtonRow, captions.Next(), layout.result).SetHotKey(0);
  }
}

void DisposeControls() {
  OptionList.Destroy();
  SerialField.Destroy();
  for (Button button : {AdvertButton, AboutButton, CheckButton, ExitButton, DriveButton})
    PushButtons[button].Destroy();
  if (mainFormBuilt) MainForm.Destroy();
  mainFormBuilt = false;
}

void MainLoop() {
  LoopState = 0;
  while (LoopState != LoopEnded)
    Dispatch(RunMainForm());
}

}  // namespace shell
