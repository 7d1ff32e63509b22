#include "platform/terminal/terminal_capabilities.h"

#include <cstring>
#include <string_view>

// Last: terminfo's header defines a macro for each capability's name.
#include <term.h>

namespace terminal {

namespace {

constexpr int LeastColours = 8;
constexpr int BrightColours = 16;

// The terminfo entry of one terminal, loaded for the time of the lookup and freed after it.
class TerminfoEntry {
 public:
  // -1 for the descriptor: the lookup reads no terminal, it only loads the entry.
  explicit TerminfoEntry(const char* name) {
    int status = 0;
    loaded_ = setupterm(name, -1, &status) == 0 && status == 1;
  }
  ~TerminfoEntry() {
    if (loaded_) del_curterm(cur_term);
  }
  TerminfoEntry(const TerminfoEntry&) = delete;
  TerminfoEntry& operator=(const TerminfoEntry&) = delete;

  bool Loaded() const { return loaded_; }

  bool Flag(const char* name) const { return tigetflag(name) > 0; }
  int Number(const char* name) const { return tigetnum(name); }

  // The string without its padding ($<5>: delays that a modern terminal does not need); empty
  // when the entry lacks it.
  std::string String(const char* name) const { return Unpadded(Raw(name)); }

  // The string with its parameters put in, as tparm does it.
  std::string Expanded(const char* name, int first, int second = 0) const {
    const char* raw = Raw(name);
    if (raw == nullptr) return "";
    const char* expanded = tiparm(raw, first, second);
    return expanded == nullptr ? "" : Unpadded(expanded);
  }

 private:
  static const char* Raw(const char* name) {
    char* value = tigetstr(name);
    return value == nullptr || value == reinterpret_cast<char*>(-1) ? nullptr : value;
  }

  static std::string Unpadded(const char* value) {
    std::string text;
    for (const char* at = value; at != nullptr && *at != '\0'; ++at) {
      if (at[0] == '$' && at[1] == '<') {
        const char* end = std::strchr(at, '>');
        if (end != nullptr) {
          at = end;
          continue;
        }
      }
      text += *at;
    }
    return text;
  }

  bool loaded_ = false;
};

std::string Problem(std::string_view name, std::string_view what) {
  return "the terminal '" + std::string(name) + "' " + std::string(what) + " (TERM)";
}

// The colours as the renderer can send them: ECMA-48's SGR 30-37 and 40-47 is the form it
// writes, so a terminal whose setaf is another form counts as having none.
ColourMode ColoursOf(const TerminfoEntry& entry, const char* colorterm) {
  bool ecma48 =
      entry.Expanded("setaf", 1) == "\x1b[31m" && entry.Expanded("setab", 1) == "\x1b[41m";
  int count = entry.Number("colors");
  if (!ecma48 || count < LeastColours) return ColourMode::Monochrome;
  if (ColourModeFromEnvironment(colorterm) == ColourMode::Direct) return ColourMode::Direct;
  return count >= BrightColours ? ColourMode::Standard : ColourMode::Eight;
}

TerminalCapabilities CapabilitiesOf(const TerminfoEntry& entry, const char* colorterm) {
  TerminalCapabilities facts;
  facts.colours = ColoursOf(entry, colorterm);
  facts.bold = entry.String("bold") == "\x1b[1m";
  facts.underline = entry.String("smul") == "\x1b[4m";
  facts.reverse = entry.String("rev") == "\x1b[7m";
  facts.blink = entry.String("blink") == "\x1b[5m";
  facts.columnAddress = entry.Expanded("hpa", 9) == "\x1b[10G";
  facts.cursorForward = entry.Expanded("cuf", 9) == "\x1b[9C";
  facts.cursorBackward = entry.Expanded("cub", 9) == "\x1b[9D";
  facts.wrapsAtOnce = entry.Flag("am") && !entry.Flag("xenl");
  facts.scrollRegion = entry.Expanded("csr", 4, 19) == "\x1b[5;20r";
  facts.scrollUp = entry.Expanded("indn", 3) == "\x1b[3S";
  facts.lineFeedScrolls = entry.String("ind") == "\n";
  facts.eraseLine = entry.String("el") == "\x1b[K";
  facts.backColourErase = entry.Flag("bce");
  std::string endShape = entry.String("Se");
  facts.cursorShapes = entry.Expanded("Ss", 4) == "\x1b[4 q" && !endShape.empty();
  facts.resetCursorShape = facts.cursorShapes ? endShape : "";
  facts.hideCursor = entry.String("civis");
  // DECTCEM's set undoes its reset; cnorm may carry more (xterm's also stops the blinking),
  // which need not be sent each time the cursor shows.
  facts.showCursor = facts.hideCursor == "\x1b[?25l" ? "\x1b[?25h" : entry.String("cnorm");
  if (facts.showCursor.empty()) facts.hideCursor.clear();
  facts.enterScreen = entry.String("smcup");
  facts.leaveScreen = entry.String("rmcup");
  if (facts.enterScreen.empty() || facts.leaveScreen.empty()) {
    facts.enterScreen.clear();
    facts.leaveScreen.clear();
  }
  facts.mouse = !entry.String("kmous").empty();
  return facts;
}

}  // namespace

ColourMode ColourModeFromEnvironment(const char* colorterm) {
  if (colorterm == nullptr) return ColourMode::Standard;
  bool direct = std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0;
  return direct ? ColourMode::Direct : ColourMode::Standard;
}

CapabilitiesLookup CapabilitiesFromTerminfo(const char* term, const char* colorterm,
                                            const char* noColor) {
  CapabilitiesLookup lookup;
  if (term == nullptr || *term == '\0') {
    lookup.problem = "TERM is not set, so the terminal is not known";
    return lookup;
  }
  TerminfoEntry entry(term);
  if (!entry.Loaded()) {
    lookup.problem = Problem(term, "is not in the terminal database");
    return lookup;
  }
  std::string address = entry.Expanded("cup", 4, 9);
  if (address.empty() || entry.Flag("hc") || entry.Flag("gn")) {
    lookup.problem = Problem(term, "cannot address the cursor");
    return lookup;
  }
  if (address != "\x1b[5;10H") {
    lookup.problem = Problem(term, "does not address the cursor as ECMA-48 does");
    return lookup;
  }
  lookup.capabilities = CapabilitiesOf(entry, colorterm);
  if (noColor != nullptr && *noColor != '\0') {
    lookup.capabilities.colours = ColourMode::Monochrome;
  }
  return lookup;
}

}  // namespace terminal
