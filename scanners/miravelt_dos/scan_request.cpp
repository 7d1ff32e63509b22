/*
 * Turns the command tail into a ScanRequest in one pass from left to right. Blanks separate the
 * words; a word that begins with "/" is cut into switches, the first other word is the place, and
 * later ones are collected in request.unknown beside the switches that were refused. Nothing stops
 * the parse, and when a setting is given twice the later one wins.
 */
#include "scanners/miravelt_dos/scan_request.h"

namespace miravelt_dos {

namespace {

// The switches that take nothing: those the demonstration acts on, and those it accepts and
// changes nothing for (erase, ask first, the Cyrillic font and code, the report's language).
struct FlagSwitch {
  uint8_t letter;
  bool ScanRequest::*flag;
};
constexpr FlagSwitch FlagSwitches[] = {{'f', &ScanRequest::cure},
                                       {'g', &ScanRequest::allFiles},
                                       {'s', &ScanRequest::slow},
                                       {'b', &ScanRequest::noNextDiskette},
                                       {'x', nullptr},
                                       {'q', nullptr},
                                       {'e', nullptr},
                                       {'m', nullptr},
                                       {'l', nullptr}};
constexpr uint8_t ExtensionLetters = 3;

bool IsDigit(uint8_t c) {
  return c >= '0' && c <= '9';
}

bool IsBlank(uint8_t c) {
  return c == ' ' || c == '\t';
}

uint8_t Lower(uint8_t c) {
  return c >= 'A' && c <= 'Z' ? uint8_t(c + ('a' - 'A')) : c;
}

// True for an empty text too, which lets a switch without a serial pass.
bool AllDigits(text::TextView s) {
  for (uint8_t i = 0; i < s.length; ++i)
    if (!IsDigit(s[i])) return false;
  return true;
}

text::TextView Part(text::TextView s, uint8_t from, uint8_t to) {
  return {s.data + from, uint8_t(to - from)};
}

// Null means an unknown letter; a known switch that sets nothing has an entry whose flag is null.
const FlagSwitch* FlagSwitchOf(uint8_t letter) {
  for (const FlagSwitch& entry : FlagSwitches)
    if (entry.letter == letter) return &entry;
  return nullptr;
}

// "/pNAME": digits after a three-letter extension are the serial that the shell glued on.
void ApplyReport(text::TextView name, ScanRequest& request) {
  uint8_t end = name.length;
  int dot = -1;
  for (uint8_t i = 0; i < name.length; ++i)
    if (name[i] == '.') dot = i;
  // The last dot counts. "R.TXT12" has its dot at 1 and 7 characters, more than 5, so the report
  // is "R.TXT" and the serial "12"; "R.TXT" alone is not longer than 5 and stays whole.
  if (dot >= 0 && name.length > dot + 1 + ExtensionLetters &&
      AllDigits(Part(name, uint8_t(dot + 1 + ExtensionLetters), name.length))) {
    end = uint8_t(dot + 1 + ExtensionLetters);
    request.serial = Part(name, end, name.length);
  }
  request.report = Part(name, 0, end);
}

// One switch without its "/": false when it is unknown or malformed.
bool ApplySwitch(text::TextView text, ScanRequest& request) {
  if (text.length == 0) return false;
  uint8_t letter = Lower(text[0]);
  text::TextView rest = Part(text, 1, text.length);
  if (letter == 'p') {
    if (rest.length == 0) return false;
    ApplyReport(rest, request);
    return true;
  }
  const FlagSwitch* flag = FlagSwitchOf(letter);
  // Checked before anything is set, so "/g1x" leaves allFiles alone, while "/g12" sets it and the
  // serial "12". The letter z carries only a serial and has no table entry.
  if (!AllDigits(rest) || (flag == nullptr && letter != 'z')) return false;
  if (flag != nullptr && flag->flag != nullptr) request.*(flag->flag) = true;
  // A bare "/g" keeps an earlier serial; a bare "/z" empties it.
  if (rest.length > 0 || letter == 'z') request.serial = rest;
  return true;
}

void Name(text::TextView word, ScanRequest& request) {
  request.unknown.Append(' ');
  request.unknown.Append(word);
}

// "/a/b...": each "/" starts a switch.
void ApplySwitches(text::TextView word, ScanRequest& request) {
  uint8_t at = 0;
  while (at < word.length) {
    // The search starts behind the "/" at `at`, so each round moves on even for "//", whose first
    // "/" is an empty switch and is refused. "/g/s12" gives "g" and "s12".
    uint8_t end = uint8_t(at + 1);
    while (end < word.length && word[end] != '/')
      ++end;
    if (!ApplySwitch(Part(word, uint8_t(at + 1), end), request)) Name(Part(word, at, end), request);
    at = end;
  }
}

void ApplyPlace(text::TextView word, ScanRequest& request) {
  // Only a letter lands in A to Z after the subtraction: "c:" gives C, while "1:" falls outside
  // and is taken as a folder.
  uint8_t letter = uint8_t(Lower(word[0]) - ('a' - 'A'));
  if (word.length == 2 && word[1] == ':' && letter >= 'A' && letter <= 'Z') {
    request.place = PlaceKind::Drive;
    request.driveLetter = letter;
  } else if (!(word.length == 1 && word[0] == '*')) {
    request.place = PlaceKind::Folder;
    request.folder = word;
  }
}

}  // namespace

ScanRequest ParseScanRequest(text::TextView tail) {
  ScanRequest request;
  bool placeGiven = false;
  uint8_t at = 0;
  while (at < tail.length) {
    while (at < tail.length && IsBlank(tail[at]))
      ++at;
    uint8_t end = at;
    while (end < tail.length && !IsBlank(tail[end]))
      ++end;
    // Blanks at the end of the tail leave an empty word, and the code below reads word[0].
    if (end == at) break;
    text::TextView word = Part(tail, at, end);
    if (word[0] == '/') {
      ApplySwitches(word, request);
    } else if (placeGiven) {
      Name(word, request);
    } else {
      // Set for "*" as well, so a second place after it is named as unknown.
      placeGiven = true;
      ApplyPlace(word, request);
    }
    at = end;
  }
  return request;
}

}  // namespace miravelt_dos
