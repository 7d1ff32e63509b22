/*
 * Parses a script's text into a list of events, each stamped with the line and column where it
 * began. One pass skips white space and then reads either a quoted text, which gives a key event
 * per character, or a bare word, looked up first among the commands and then among the key names.
 * The first error ends the pass, and its message is returned in place of the events gathered so
 * far. The same word table and quoting also serve messages about events.
 */
#include "tools/script/script.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "platform/code_page_866.h"
#include "platform/emulated/utf8_text.h"

namespace script {

using emulated::Keystroke;
using emulated::KeystrokeOfCharacter;
using emulated::KeystrokeOfName;

namespace {

enum class Argument : uint8_t { None, Cell, Milliseconds };

struct Command {
  std::string_view word;
  EventKind kind;
  Argument argument;
};

// Read in both directions: the parser finds a kind by its word, EventWord a word by its kind.
// Words match with their letter case, so "Click" is not a command.
constexpr Command Commands[] = {
    {"C-Break", EventKind::CtrlBreak, Argument::None},
    {"click", EventKind::Click, Argument::Cell},
    {"dclick", EventKind::DoubleClick, Argument::Cell},
    {"rclick", EventKind::RightClick, Argument::Cell},
    {"tap", EventKind::Tap, Argument::Cell},
    {"press", EventKind::Press, Argument::Cell},
    {"release", EventKind::Release, Argument::None},
    {"wait", EventKind::Wait, Argument::Milliseconds},
    {"dump", EventKind::Dump, Argument::None},
};

const Command* CommandNamed(std::string_view word) {
  for (const Command& command : Commands) {
    if (command.word == word) return &command;
  }
  return nullptr;
}

Event EventAt(EventKind kind, SourcePosition at) {
  Event event;
  event.kind = kind;
  event.at = at;
  return event;
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

// A whole number of digits alone, no sign, at most `limit`.
std::optional<uint32_t> Number(std::string_view digits, uint32_t limit) {
  uint32_t value = 0;
  const char* last = digits.data() + digits.size();
  // For an unsigned value from_chars takes no sign and no leading space. It stops at the first
  // character that is not a digit, so the end test refuses "12x"; an empty text or a value too
  // large for 32 bits comes back as an error, not as a wrapped number.
  auto [end, error] = std::from_chars(digits.data(), last, value);
  if (error != std::errc() || end != last || value > limit) return std::nullopt;
  return value;
}

std::string CodePointName(char32_t codePoint) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", unsigned(codePoint));
  return name;
}

// The text, read character by character with the position of each.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return next_ == text_.size(); }
  // Peek and Advance index the text unchecked, so callers must test AtEnd first.
  char Peek() const { return text_[next_]; }
  SourcePosition Position() const { return at_; }

  // Moves one byte, not one character: a two-byte Cyrillic letter takes two calls but adds one
  // column.
  void Advance() {
    char c = text_[next_++];
    if (c == '\n') {
      ++at_.line;
      at_.column = 1;
    } else if ((uint8_t(c) & 0xC0) != 0x80) {  // a UTF-8 continuation byte is no new column
      ++at_.column;
    }
  }

  void SkipSpace() {
    while (!AtEnd() && IsSpace(Peek()))
      Advance();
  }

  // Spaces and tabs, up to the line's end.
  void SkipBlanks() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t'))
      Advance();
  }

  // Gives a view into the script's text, empty when a space or the end comes next. Only white
  // space ends a word, so a quote inside one belongs to it.
  std::string_view Word() {
    size_t start = next_;
    while (!AtEnd() && !IsSpace(Peek()))
      Advance();
    return text_.substr(start, next_ - start);
  }

  // The next character as a code point; nullopt, with nothing read, when it is not valid UTF-8.
  std::optional<char32_t> CodePoint() {
    emulated::Utf8Character decoded = emulated::DecodeUtf8(text_.substr(next_));
    if (decoded.kind != emulated::Utf8Character::Kind::Whole) return std::nullopt;
    for (size_t i = 0; i < decoded.length; ++i)
      Advance();
    return decoded.codePoint;
  }

 private:
  std::string_view text_;
  size_t next_ = 0;
  SourcePosition at_;
};

class Parser {
 public:
  explicit Parser(std::string_view text) : reader_(text) {}

  Result<std::vector<Event>> Run() {
    // Space is skipped before the end test, so blank lines at the end of a script finish the loop
    // and are not read as an empty word.
    for (reader_.SkipSpace(); !reader_.AtEnd() && error_.empty(); reader_.SkipSpace()) {
      if (reader_.Peek() == '"') {
        TypedText();
      } else {
        Named();
      }
    }
    if (!error_.empty()) return {{}, error_};
    return {std::move(events_), {}};
  }

 private:
  void Fail(SourcePosition at, const std::string& message) { error_ = WherePrefix(at) + message; }

  void Named() {
    SourcePosition at = reader_.Position();
    std::string_view word = reader_.Word();
    if (const Command* command = CommandNamed(word)) {
      Commanded(*command, at);
    } else if (std::optional<Keystroke> key = KeystrokeOfName(word)) {
      Event event = EventAt(EventKind::Key, at);
      event.key = *key;
      events_.push_back(event);
    } else {
      Fail(at, "unknown key " + Quoted(word) + LetterCaseHint(word));
    }
  }

  // "A-d" is meant as "A-D" more often than not.
  static std::string LetterCaseHint(std::string_view word) {
    // The length test must come first: for a one-letter word the index two from the end would wrap
    // around.
    if (word.size() < 3 || word[word.size() - 2] != '-' || word.back() < 'a' || word.back() > 'z')
      return {};
    std::string upper(word);
    upper.back() = char(upper.back() - 'a' + 'A');
    // The hint is given only if the corrected word names a key, so it does not suggest another
    // word that would fail.
    if (!KeystrokeOfName(upper)) return {};
    return " (letters after A-, C- and S- are upper case: " + Quoted(upper) + ")";
  }

  void Commanded(const Command& command, SourcePosition at) {
    Event event = EventAt(command.kind, at);
    // Argued runs only for commands that take an argument. When it returns false it has already
    // recorded the error, and the partly filled event is dropped.
    if (command.argument == Argument::None || Argued(command, at, event)) events_.push_back(event);
  }

  // Reads the command's argument, which is on its line, into `event`; false when it is missing
  // or bad.
  bool Argued(const Command& command, SourcePosition at, Event& event) {
    // Line ends are not skipped, so a "click" that ends its line is reported as lacking a cell and
    // does not take the next line's first word. That error points at the command; a bad argument
    // is reported at the argument.
    reader_.SkipBlanks();
    SourcePosition argumentAt = reader_.Position();
    std::string_view argument = reader_.Word();
    std::string word(command.word);
    bool cell = command.argument == Argument::Cell;
    if (argument.empty()) {
      Fail(at, word + (cell ? " needs a cell C,R" : " needs a time in milliseconds"));
      return false;
    }
    std::string bad = Quoted(argument) + " for " + word + ": ";
    if (cell && !Cell(argument, event)) {
      Fail(argumentAt, "bad cell " + bad + "a column 1 to " + std::to_string(MaxColumn) +
                           ", a comma and a row 1 to " + std::to_string(MaxRow));
      return false;
    }
    if (!cell) {
      std::optional<uint32_t> ms = Number(argument, MaxWaitMs);
      if (!ms) {
        Fail(argumentAt,
             "bad time " + bad + "whole milliseconds up to " + std::to_string(MaxWaitMs));
        return false;
      }
      event.waitMs = *ms;
    }
    return true;
  }

  // The first comma splits the text: "3,2" is column 3, row 2, while "1,2,3" fails because "2,3"
  // is no number. Zero is refused since cells count from 1.
  static bool Cell(std::string_view argument, Event& event) {
    size_t comma = argument.find(',');
    if (comma == std::string_view::npos) return false;
    std::optional<uint32_t> column = Number(argument.substr(0, comma), MaxColumn);
    std::optional<uint32_t> row = Number(argument.substr(comma + 1), MaxRow);
    if (!column || !row || *column == 0 || *row == 0) return false;
    // The narrowing keeps the value only while MaxColumn and MaxRow are at most 255.
    event.column = uint8_t(*column);
    event.row = uint8_t(*row);
    return true;
  }

  void TypedText() {
    // Kept so that a missing closing quote is reported at the opening one, not at the line end
    // where it is noticed.
    SourcePosition start = reader_.Position();
    reader_.Advance();
    while (error_.empty()) {
      if (reader_.AtEnd() || IsLineEnd(reader_.Peek())) {
        Fail(start, "text without its closing quote on the same line");
        return;
      }
      // A backslash does not escape a quote here: it is typed as itself, and the next quote closes
      // the text.
      if (reader_.Peek() == '"') break;
      TypedCharacter();
    }
    if (!error_.empty()) return;
    reader_.Advance();
    // Makes "ab""cd" an error at the third quote.
    if (!reader_.AtEnd() && !IsSpace(reader_.Peek()))
      Fail(reader_.Position(), "a space or a line end must follow the closing quote");
  }

  void TypedCharacter() {
    SourcePosition at = reader_.Position();
    std::optional<char32_t> codePoint = reader_.CodePoint();
    if (!codePoint) {
      Fail(at, "text that is not valid UTF-8");
      return;
    }
    Event event = EventAt(EventKind::Key, at);
    if (*codePoint < 0x80) {
      std::optional<Keystroke> key = KeystrokeOfCharacter(char(*codePoint));
      if (!key) {
        Fail(at, "character " + CodePointName(*codePoint) + " cannot be typed");
        return;
      }
      event.key = *key;
    } else {
      // A negative result means that the code page has no such character.
      int byte = pc::UnicodeToCp866(*codePoint);
      if (byte < 0) {
        Fail(at, "character " + CodePointName(*codePoint) + " is not in code page 866");
        return;
      }
      // Only the character's byte is set, the rest stays zero: Cyrillic capital A, U+0410, gives
      // 0x80.
      event.key = {uint8_t(byte), 0, 0};
    }
    events_.push_back(event);
  }

  Reader reader_;
  std::vector<Event> events_;
  // Doubles as the stop flag: the loops of Run and TypedText end once it is not empty.
  std::string error_;
};

// The code points that a message shows by their bytes, as the scanners leave them out of a name:
// the controls, and the characters that move what follows them (U+2028 and U+2029 end a line for
// some readers; the embeddings, overrides and isolates reverse the order a terminal draws in).
constexpr std::pair<char32_t, char32_t> EscapedRanges[] = {
    {0x00, 0x1F}, {0x7F, 0x9F}, {0x2028, 0x2029}, {0x202A, 0x202E}, {0x2066, 0x2069}};

bool ShownEscaped(char32_t c) {
  // Both ends belong to a range: U+2028 is escaped, U+2027 is not.
  for (auto [first, last] : EscapedRanges)
    if (c >= first && c <= last) return true;
  return false;
}

void AppendEscapedBytes(std::string& out, std::string_view bytes) {
  static constexpr char hexDigits[] = "0123456789abcdef";
  for (char byte : bytes) {
    out += "\\x";
    // Without the cast, a byte from 0x80 up could be negative where char is signed and index
    // outside the table. U+2028 comes out as \xe2\x80\xa8.
    out += hexDigits[uint8_t(byte) >> 4];
    out += hexDigits[uint8_t(byte) & 0x0F];
  }
}

}  // namespace

Result<std::vector<Event>> ParseScript(std::string_view text) {
  return Parser(text).Run();
}

std::string_view EventWord(EventKind kind) {
  for (const Command& command : Commands) {
    if (command.kind == kind) return command.word;
  }
  // Key events have no row in the table, as they are written by key name or as quoted text.
  return "key";
}

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  size_t at = 0;
  // The limit counts characters of the input, not what they expand to, so an escaped byte costs
  // one although it prints as four.
  for (size_t characters = 0; at < text.size() && characters < QuotedLimit; ++characters) {
    emulated::Utf8Character next = emulated::DecodeUtf8(text.substr(at));
    bool whole = next.kind == emulated::Utf8Character::Kind::Whole;
    // A byte that does not decode is taken alone, so the loop still moves forward and tries again
    // at the next byte.
    std::string_view character = text.substr(at, whole ? next.length : 1);
    at += character.size();
    if (!whole || ShownEscaped(next.codePoint)) {
      AppendEscapedBytes(quoted, character);
    } else {
      // Escaping the backslash keeps a literal \x in the text distinct from an escaped byte.
      if (character == "\\" || character == "\"") quoted += '\\';
      quoted += character;
    }
  }
  // The dots appear only if something was left out; a text of exactly QuotedLimit characters has
  // none.
  return quoted + (at < text.size() ? "...\"" : "\"");
}

std::string WherePrefix(SourcePosition at) {
  return "line " + std::to_string(at.line) + ", column " + std::to_string(at.column) + ": ";
}

}  // namespace script
