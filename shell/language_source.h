// A language's texts as written in the source, and their table (shell_texts.h) made of them when
// compiled. Only the compiler reads a LanguageSource: each check below stops the build at a text
// that the program could not show as written.
//
//   constexpr LanguageSource Source = {...};
//   const ShellTexts Texts = PackedLanguage<Source>::Of(Image, ImageBytes);
#pragma once

#include <cstdint>

#include "shell/closing_notice_lines.h"
#include "shell/product_settings.h"
#include "shell/scan_options.h"
#include "shell/shell_texts.h"
#include "text/packed_texts.h"
#include "text/short_string.h"

namespace shell {

// Reached only in constant evaluation, where a call of a function that is not constexpr stops
// the build: for an option text that is not its description, its padding and its switch, and for
// a text longer than its place.
void OptionTextNotRebuildable();
void TextLongerThanItsPlace();

constexpr uint8_t AboutTextWidth = 38;  // inside the box's frame

using OptionTextLine = text::ShortString<OptionTextLength>;
using AboutLine = text::ShortString<AboutTextWidth>;

constexpr uint8_t SerialLabelWidth = 48;  // columns 8..55 of row 19, before the digits
constexpr uint8_t ScreenWidth = 80;

struct LanguageSource {
  // As the check list shows them, in list order: the switch of SwitchTexts between tildes.
  OptionTextLine optionTexts[OptionCount];
  // Whole, however long, so that a text too long for its place stops the build rather than
  // shows cut.
  text::String serialLabel;
  text::String betaMark;   // centred on row 5
  text::String keyHelp;    // centred on row 25
  text::String hoursLine;  // the About box's row 20, below the maker's phone
  notice::NoticeSource notice;
};

namespace language_detail {

using Entry = text::ShortString<OptionTextLength>;

constexpr Entry Fitting(const text::String& text, uint8_t width) {
  if (text.Length() > width) TextLongerThanItsPlace();
  return text;
}

constexpr Entry DescriptionOf(const LanguageSource& source, uint8_t option) {
  const OptionTextLine& text = source.optionTexts[option - 1];
  const text::TextView switchText = SwitchTexts[option - 1];
  if (switchText[0] != SwitchLead.Back()) OptionTextNotRebuildable();
  text::String tail = SwitchLead;
  tail.Append(uint8_t(switchText[1] - CapitalOffset));
  tail.Append(SwitchTail);
  if (text.Length() != OptionTextLength || !(text.Substring(DescriptionWidth) == tail.View()))
    OptionTextNotRebuildable();
  uint8_t length = DescriptionWidth;
  while (length > 0 && text[uint8_t(length - 1)] == ' ')
    --length;
  return text.Substring(0, length);
}

// Rows 10 to 20 of the About box; an empty row writes nothing. Only the hours are a language's.
constexpr AboutLine AboutLineOf(const LanguageSource& source, uint8_t row) {
  switch (row) {
    case 0:
      return ProductLine;
    case 1:
      return VersionLine;
    case 3:
      return RightsNotice;
    case 5:
      return MakerLine;
    case 7:
      return AuthorCredit;
    case 9: {
      AboutLine line("Phone: "_cp866);
      line.Append(MakerPhone);
      return line;
    }
    case 10:
      return Fitting(source.hoursLine, AboutTextWidth);
    default:
      return {};
  }
}

// The table's texts, in the order of ShellTexts: the options, the label, the beta mark, the key
// line, the About box, the notice.
enum Group : uint8_t { Options, Label, Mark, Keys, About, Notice, Groups };
constexpr uint8_t GroupTexts[Groups] = {OptionCount, 1, 1, 1, AboutLineCount, ClosingNoticeLines};

constexpr Entry EntryOf(const LanguageSource& source, Group group, uint8_t at) {
  switch (group) {
    case Options:
      return DescriptionOf(source, uint8_t(at + 1));
    case Label:
      return Fitting(source.serialLabel, SerialLabelWidth);
    case Mark:
      return Fitting(source.betaMark, ScreenWidth);
    case Keys:
      return Fitting(source.keyHelp, ScreenWidth);
    case About:
      return AboutLineOf(source, at);
    default:
      return notice::StoredText(source.notice, MakerPhone, uint8_t(at + 1));
  }
}

constexpr uint8_t TextCount() {
  uint8_t count = 0;
  for (uint8_t texts : GroupTexts)
    count = uint8_t(count + texts);
  return count;
}

// The group of the table's text `at`, and its place in the group.
struct GroupPlace {
  Group group;
  uint8_t at;
};

constexpr GroupPlace PlaceOf(uint8_t at) {
  uint8_t group = 0;
  while (at >= GroupTexts[group])
    at = uint8_t(at - GroupTexts[group++]);
  return {Group(group), at};
}

}  // namespace language_detail

// The language's texts packed, the groups one after the other, and its table over them.
template <const LanguageSource& Source>
struct PackedLanguage {
  static constexpr auto Table =
      text::MakeTextTable<language_detail::Entry, language_detail::TextCount()>([](uint8_t at) {
        const language_detail::GroupPlace place = language_detail::PlaceOf(at);
        return language_detail::EntryOf(Source, place.group, place.at);
      });
  static constexpr auto Texts = text::Pack<Table>();

  // Where the first text of `group` lies in Texts.
  static constexpr const uint8_t* Start(language_detail::Group group) {
    uint16_t offset = 0;
    uint8_t at = 0;
    for (uint8_t before = 0; before < group; ++before) {
      for (uint8_t i = 0; i < language_detail::GroupTexts[before]; ++i, ++at)
        offset = uint16_t(offset + Table.text[at].Length() + 1);
    }
    return Texts.bytes + offset;
  }
  static constexpr text::TextView Single(language_detail::Group group) {
    return {Start(group) + 1, *Start(group)};
  }

  static constexpr ShellTexts Of(const uint8_t* advertImage, uint16_t advertImageBytes) {
    using enum language_detail::Group;
    return {text::PackedTextsRef(Start(Options)),
            Single(Label),
            Single(Mark),
            Single(Keys),
            text::PackedTextsRef(Start(About)),
            text::PackedTextsRef(Start(Notice)),
            advertImage,
            advertImageBytes};
  }
};

}  // namespace shell
