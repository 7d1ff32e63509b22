// The terminal's bytes as PC events: keys with the BIOS codes of an AT keyboard, text in code
// page 866, SGR mouse reports in the mouse driver's pixels, and what is dropped.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/pc_facts.h"
#include "platform/terminal/terminal_input.h"
#include "tests/platform/terminal/terminal_events.h"

namespace terminal {
namespace {

// Byte strings go into a TerminalInputDecoder through Feed, and the events that Take hands back
// are compared whole with lists built by Key and Mouse. Pending tells whether an unfinished
// sequence is still held, and TimedOut stands for the silence that settles it, so no test waits on
// a real clock. The table tests give each case a new decoder, which keeps cases independent. The
// tests of time-outs and mouse buttons keep one decoder over several calls, because what it
// remembers between them is what they check, and there the order of the calls matters.
constexpr uint8_t Shift = pc::LeftShiftDown;
constexpr uint8_t Ctrl = pc::CtrlDown;
constexpr uint8_t Alt = pc::AltDown;

// The mouse part stays blank, so comparing whole events also checks that a key carries no mouse
// data. A character of 0 goes with keys that have no ASCII code, such as the arrows; a scan code
// of 0 goes with text that has no key on a US keyboard.
TerminalEvent Key(uint8_t character, uint8_t scanCode, uint8_t flags = 0) {
  return {TerminalEventKind::Key, {character, scanCode, flags}, {}};
}

// Takes pixels counted from 0, while reports count cells from 1. A cell is 8 pixels, so column 10
// is x = (10 - 1) * 8 = 72.
TerminalEvent Mouse(uint16_t x, uint16_t y, uint8_t buttons) {
  return {TerminalEventKind::Mouse, {}, {x, y, buttons}};
}

// These two kinds carry neither key nor mouse data, so equality demands that both parts be blank.
const TerminalEvent CtrlBreak{TerminalEventKind::CtrlBreak, {}, {}};
const TerminalEvent Suspend{TerminalEventKind::Suspend, {}, {}};
const TerminalEvent EscKey = Key(0x1B, 0x01);

// The bytes are a std::string because a case may hold a zero byte: Ctrl+Space is built as
// std::string(1, '\0'), since a literal "\0" would convert to an empty string.
struct Case {
  const char* what;
  std::string bytes;
  std::vector<TerminalEvent> events;
};

// Each case's bytes fed at once give its events, and nothing is left waiting.
void ExpectDecoded(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // A new decoder for each case, so that a held button or a half-read sequence cannot leak into
    // the next one.
    TerminalInputDecoder decoder;
    decoder.Feed(BytesOf(c.bytes));
    EXPECT_EQ(decoder.Take(), c.events) << c.what;
    // Right events alone are not enough: a decoder still waiting here would swallow or alter the
    // next key.
    EXPECT_FALSE(decoder.Pending()) << c.what;
  }
}

// The modifier parameter is 1 plus a sum of Shift 1, Alt 2 and Ctrl 4. So 5 is Ctrl, 6 is
// Ctrl+Shift and 7 is Ctrl+Alt. A modifier may change the scan code as well as the flags: Right is
// 4Dh and Ctrl+Right 74h, but with Alt held too the plain 4Dh comes back.
TEST(TerminalInput, KeysGiveTheirBiosCodes) {
  // The "\x1b" "1" of Alt+1 is split because a hex escape takes in every hex digit that follows
  // it; joined, the 1 would become part of the escape.
  ExpectDecoded({
      {"a", "a", {Key('a', 0x1E)}},
      {"A", "A", {Key('A', 0x1E, Shift)}},
      {"!", "!", {Key('!', 0x02, Shift)}},
      {"space", " ", {Key(' ', 0x39)}},
      {"several at once", "x1\r", {Key('x', 0x2D), Key('1', 0x02), Key(0x0D, 0x1C)}},
      {"Enter", "\r", {Key(0x0D, 0x1C)}},
      {"Tab", "\t", {Key(0x09, 0x0F)}},
      {"Shift+Tab", "\x1b[Z", {Key(0x00, 0x0F, Shift)}},
      {"Backspace 7Fh", "\x7f", {Key(0x08, 0x0E)}},
      {"Backspace 08h", "\x08", {Key(0x08, 0x0E)}},
      {"Ctrl+A", "\x01", {Key(0x01, 0x1E, Ctrl)}},
      {"Ctrl+C is a key", "\x03", {Key(0x03, 0x2E, Ctrl)}},
      {"Ctrl+Z suspends, never a key", "\x1a", {Suspend}},
      {"Alt+Ctrl+Z too", "\x1b\x1a", {Suspend}},
      {"Ctrl+]", "\x1d", {Key(0x1D, 0x1B, Ctrl)}},
      {"Ctrl+Space", std::string(1, '\0'), {Key(0x00, 0x03, Ctrl)}},
      {"Ctrl+\\", "\x1c", {CtrlBreak}},
      {"Alt+x", "\x1bx", {Key(0x00, 0x2D, Alt)}},
      {"Alt+X", "\x1bX", {Key(0x00, 0x2D, Alt | Shift)}},
      {"Alt+1",
       "\x1b"
       "1",
       {Key(0x00, 0x78, Alt)}},
      {"Alt+Enter: no code of its own", "\x1b\r", {Key(0x0D, 0x1C, Alt)}},
      {"Ctrl+Alt+A", "\x1b\x01", {Key(0x00, 0x1E, Ctrl | Alt)}},
      {"F1 SS3", "\x1bOP", {Key(0x00, 0x3B)}},
      {"F4 SS3", "\x1bOS", {Key(0x00, 0x3E)}},
      {"F1 CSI", "\x1b[11~", {Key(0x00, 0x3B)}},
      {"F4 CSI", "\x1b[14~", {Key(0x00, 0x3E)}},
      {"F5", "\x1b[15~", {Key(0x00, 0x3F)}},
      {"F6", "\x1b[17~", {Key(0x00, 0x40)}},
      {"F9", "\x1b[20~", {Key(0x00, 0x43)}},
      {"F10", "\x1b[21~", {Key(0x00, 0x44)}},
      {"Shift+F1", "\x1b[1;2P", {Key(0x00, 0x54, Shift)}},
      {"Ctrl+F5", "\x1b[15;5~", {Key(0x00, 0x62, Ctrl)}},
      {"Alt+F10", "\x1b[21;3~", {Key(0x00, 0x71, Alt)}},
      {"Up", "\x1b[A", {Key(0x00, 0x48)}},
      {"Down", "\x1b[B", {Key(0x00, 0x50)}},
      {"Right", "\x1b[C", {Key(0x00, 0x4D)}},
      {"Left", "\x1b[D", {Key(0x00, 0x4B)}},
      {"Home", "\x1b[H", {Key(0x00, 0x47)}},
      {"End", "\x1b[F", {Key(0x00, 0x4F)}},
      {"Up SS3", "\x1bOA", {Key(0x00, 0x48)}},
      {"Left SS3", "\x1bOD", {Key(0x00, 0x4B)}},
      {"Home SS3", "\x1bOH", {Key(0x00, 0x47)}},
      {"End SS3", "\x1bOF", {Key(0x00, 0x4F)}},
      {"Home 1~", "\x1b[1~", {Key(0x00, 0x47)}},
      {"Ins", "\x1b[2~", {Key(0x00, 0x52)}},
      {"Del", "\x1b[3~", {Key(0x00, 0x53)}},
      {"End 4~", "\x1b[4~", {Key(0x00, 0x4F)}},
      {"PgUp", "\x1b[5~", {Key(0x00, 0x49)}},
      {"PgDn", "\x1b[6~", {Key(0x00, 0x51)}},
      {"Home 7~", "\x1b[7~", {Key(0x00, 0x47)}},
      {"End 8~", "\x1b[8~", {Key(0x00, 0x4F)}},
      {"Ctrl+Right", "\x1b[1;5C", {Key(0x00, 0x74, Ctrl)}},
      {"Ctrl+Left", "\x1b[1;5D", {Key(0x00, 0x73, Ctrl)}},
      {"Ctrl+End", "\x1b[1;5F", {Key(0x00, 0x75, Ctrl)}},
      {"Ctrl+PgUp", "\x1b[5;5~", {Key(0x00, 0x84, Ctrl)}},
      {"Ctrl+PgDn", "\x1b[6;5~", {Key(0x00, 0x76, Ctrl)}},
      {"Shift+Up: the grey key's plain code", "\x1b[1;2A", {Key(0x00, 0x48, Shift)}},
      {"Alt+Home: plain code, Alt flag", "\x1b[1;3H", {Key(0x00, 0x47, Alt)}},
      {"Ctrl+Del: plain code, Ctrl flag", "\x1b[3;5~", {Key(0x00, 0x53, Ctrl)}},
      {"Ctrl+Shift+Right: Ctrl's code", "\x1b[1;6C", {Key(0x00, 0x74, Ctrl | Shift)}},
      {"Ctrl+Alt+Right: Alt first", "\x1b[1;7C", {Key(0x00, 0x4D, Ctrl | Alt)}},
      {"empty first parameter", "\x1b[;5C", {Key(0x00, 0x74, Ctrl)}},
  });
}

// Text comes with scan code 0, yet ASCII among it keeps its key, as the 1Eh of 'a' shows.
// Malformed UTF-8 gives nothing, but the byte that breaks a character off is read afresh: in E2 95
// D0 94 the lead D0 drops the first two bytes, then D0 94 gives 84h.
TEST(TerminalInput, TextBecomesCodePage866) {
  ExpectDecoded({
      {"Cyrillic",
       "Привет",
       {Key(0x8F, 0), Key(0xE0, 0), Key(0xA8, 0), Key(0xA2, 0), Key(0xA5, 0), Key(0xE2, 0)}},
      {"Ё and ё", "Ёё", {Key(0xF0, 0), Key(0xF1, 0)}},
      {"box drawing", "╔", {Key(0xC9, 0)}},
      {"mixed with ASCII", "дa", {Key(0xA4, 0), Key('a', 0x1E)}},
      {"not in the code page", "€日😀x", {Key('x', 0x2D)}},
      {"overlong two bytes", "\xc0\xaf", {}},
      {"overlong three bytes", "\xe0\x80\xaf", {}},
      {"overlong four bytes", "\xf0\x80\x80\xaf", {}},
      {"surrogate", "\xed\xa0\x80", {}},
      {"past U+10FFFF", "\xf4\x90\x80\x80", {}},
      {"lone continuation", "\x80\xbf", {}},
      {"bytes no UTF-8 has", "\xfe\xff", {}},
      {"cut by ASCII", "\xd0x", {Key('x', 0x2D)}},
      {"cut by a new lead", "\xe2\x95\xd0\x94", {Key(0x84, 0)}},
      {"Alt with a character a US keyboard lacks", "\x1bд", {Key(0xA4, 0)}},
  });
}

// A terminal in another charset: bytes from 80h up are single characters, through the table
// that the decoder is given (here a few of KOI8-R's: E1h А, D0h п, A5h ╔; 9Ah, say, none).
TEST(TerminalInput, EightBitCharsetBytesGoThroughTheirTable) {
  // Indexed by the byte less 80h, so D0h is entry 50h. The entries are wider than a byte so that
  // -1, for no character, stays apart from all 256 codes.
  std::array<int16_t, 128> koi8r;
  koi8r.fill(-1);
  koi8r[0xE1 - 0x80] = 0x80;
  koi8r[0xD0 - 0x80] = 0xAF;
  koi8r[0xA5 - 0x80] = 0xC9;
  struct EightBitCase {
    const char* what;
    std::string bytes;
    std::vector<TerminalEvent> events;
  };
  // In "\xd0\x94" each byte stands alone: D0h gives AFh and 94h has no entry, so one event comes
  // out where UTF-8 would have given 84h.
  for (const EightBitCase& c : std::vector<EightBitCase>{
           {"letters", "\xe1\xd0", {Key(0x80, 0), Key(0xAF, 0)}},
           {"box drawing", "\xa5", {Key(0xC9, 0)}},
           {"a byte the table lacks",
            "\x9a"
            "a",
            {Key('a', 0x1E)}},
           {"UTF-8 is not read", "\xd0\x94", {Key(0xAF, 0)}},
           {"among keys and sequences",
            "\xe1\x1b[A\r",
            {Key(0x80, 0), Key(0x00, 0x48), Key(0x0D, 0x1C)}},
           {"after Esc: the character alone", "\x1b\xe1", {Key(0x80, 0)}},
       }) {
    TerminalInputDecoder decoder;
    // The table has to be in place before the first byte is fed; ExpectDecoded makes its own
    // decoders without one, hence the separate loop.
    decoder.SetEightBitCharacters(koi8r);
    decoder.Feed(BytesOf(c.bytes));
    EXPECT_EQ(decoder.Take(), c.events) << c.what;
    EXPECT_FALSE(decoder.Pending()) << c.what;
  }
}

// An unknown sequence has to be swallowed up to its final byte, or its tail would appear as typed
// text; the letter after some of the cases shows that reading resumes at the right place. In the
// modifier case 99 gives nothing, while 0 counts as no modifier, so the one event is plain Right.
TEST(TerminalInput, UnknownAndMalformedSequencesGiveNoKey) {
  std::string overlong = "\x1b[" + std::string(40, '1') + "A";
  ExpectDecoded({
      {"unknown number", "\x1b[99~a", {Key('a', 0x1E)}},
      {"unknown final", "\x1b[Ja", {Key('a', 0x1E)}},
      {"focus report", "\x1b[I\x1b[O", {}},
      {"device attributes", "\x1b[?1;2ca", {Key('a', 0x1E)}},
      {"too many parameters", "\x1b[1;2;3;4;5A", {}},
      {"three parameters on a key", "\x1b[1;5;1C", {}},
      {"sub-parameters", "\x1b[1:5C", {}},
      {"intermediate byte", "\x1b[1 A", {}},
      {"no such modifier", "\x1b[1;99C\x1b[1;0C", {Key(0x00, 0x4D)}},
      {"a number before a letter key", "\x1b[2C", {}},
      {"unknown SS3", "\x1bOx", {}},
      {"control byte inside: dropped there", "\x1b[1\rX", {Key(0x0D, 0x1C), Key('X', 0x2D, Shift)}},
      {"Esc inside starts anew", "\x1b[1\x1b[B", {Key(0x00, 0x50)}},
      {"SS3 cut by a control byte", "\x1bO\r", {Key(0x0D, 0x1C)}},
      {"overlong", overlong + "b", {Key('b', 0x30)}},
      {"overlong, cut by a control byte",
       overlong.substr(0, 38) + "\rb",
       {Key(0x0D, 0x1C), Key('b', 0x30)}},
  });
}

// The 6 taken from the length is ESC [ plus the four bytes of "1;5C", so the length counts the
// whole sequence. It must be at least 6, as the subtraction is unsigned.
TEST(TerminalInput, SequencesUpToTheLimitAreRead) {
  // ESC [, zeros and "1;5C": the parameter is still 1, Ctrl+Right.
  auto padded = [](size_t length) { return "\x1b[" + std::string(length - 6, '0') + "1;5C"; };
  // The limit itself is still read. One byte more and the key is lost, but the final C is
  // swallowed with the rest and does not turn up as a letter.
  ExpectDecoded({
      {"at the limit", padded(MaxSequenceBytes), {Key(0x00, 0x74, Ctrl)}},
      {"one past it", padded(MaxSequenceBytes + 1) + "a", {Key('a', 0x1E)}},
  });
}

// ESC also begins Alt keys and sequences, so the byte alone settles nothing: the decoder holds it
// and gives no event until the time-out.
TEST(TerminalInput, LoneEscIsTheEscKeyOnlyOnceTimedOut) {
  TerminalInputDecoder decoder;
  decoder.Feed(BytesOf("\x1b"));
  EXPECT_TRUE(decoder.Pending());
  EXPECT_EQ(decoder.Take(), std::vector<TerminalEvent>{});
  decoder.TimedOut();
  EXPECT_FALSE(decoder.Pending());
  EXPECT_EQ(decoder.Take(), std::vector{EscKey});
  decoder.TimedOut();  // with nothing waiting, nothing happens
  EXPECT_EQ(decoder.Take(), std::vector<TerminalEvent>{});
}

TEST(TerminalInput, EscThenALetterIsAltUnlessTimedOutBetween) {
  TerminalInputDecoder decoder;
  decoder.Feed(BytesOf("\x1b"));
  decoder.Feed(BytesOf("x"));
  EXPECT_EQ(decoder.Take(), std::vector{Key(0x00, 0x2D, Alt)});

  // The same two bytes again; the time-out between them is all that turns one Alt key into two
  // keys.
  decoder.Feed(BytesOf("\x1b"));
  decoder.TimedOut();
  decoder.Feed(BytesOf("x"));
  EXPECT_EQ(decoder.Take(), (std::vector{EscKey, Key('x', 0x2D)}));
}

// Each further ESC settles the one before it as a key and then waits itself, so three bytes give
// two events at once and the third at the time-out.
TEST(TerminalInput, RepeatedEscIsOneKeyEach) {
  TerminalInputDecoder decoder;
  decoder.Feed(BytesOf("\x1b\x1b\x1b"));
  EXPECT_EQ(decoder.Take(), (std::vector{EscKey, EscKey}));
  EXPECT_TRUE(decoder.Pending());
  decoder.TimedOut();
  EXPECT_EQ(decoder.Take(), std::vector{EscKey});
}

// What is cut off is dropped whole, with no Esc key for its first byte. Take is called only after
// the "a", so a stray event from the time-out would show up in the same comparison.
TEST(TerminalInput, CutSequencesGoAtTimeOut) {
  for (std::string cut : {"\x1b[", "\x1b[1;5", "\x1bO", "\x1b[<0;10", "\xd0", "\xe2\x95"}) {
    TerminalInputDecoder decoder;
    decoder.Feed(BytesOf(cut));
    EXPECT_TRUE(decoder.Pending()) << cut;
    decoder.TimedOut();
    EXPECT_FALSE(decoder.Pending()) << cut;
    decoder.Feed(BytesOf("a"));
    EXPECT_EQ(decoder.Take(), std::vector{Key('a', 0x1E)}) << cut;
  }
}

// With ESC [ in front, MaxSequenceBytes more bytes go past the limit by two. The skip has to
// outlast the Feed call: "123;456" still belongs to it, "~" ends it and "z" is a key again.
TEST(TerminalInput, OverlongSequenceIsSkippedAcrossFeedsAndTimeOutEndsTheSkip) {
  TerminalInputDecoder decoder;
  decoder.Feed(BytesOf("\x1b[" + std::string(MaxSequenceBytes, ';')));
  decoder.Feed(BytesOf("123;456"));
  EXPECT_TRUE(decoder.Pending());
  decoder.Feed(BytesOf("~z"));
  EXPECT_EQ(decoder.Take(), std::vector{Key('z', 0x2C)});

  // This time no final byte comes. Without the time-out, "12" would be skipped as more parameter
  // digits.
  decoder.Feed(BytesOf("\x1b[" + std::string(MaxSequenceBytes, '1')));
  decoder.TimedOut();
  EXPECT_FALSE(decoder.Pending());
  decoder.Feed(BytesOf("12"));
  EXPECT_EQ(decoder.Take(), (std::vector{Key('1', 0x02), Key('2', 0x03)}));
}

// However the bytes are cut between Feed calls, the same events come out, none too early.
TEST(TerminalInput, SplitAcrossFeedsGivesTheSameEvents) {
  // Mixes one-byte keys, two-byte characters, CSI, SS3, Alt and mouse sequences, so that the cuts
  // fall inside each sort.
  const std::string stream = "a\x1b[1;5CПр\x1b[<0;3;4M\x1bOP\x1b[21;3~\x1bx\x1b[<0;3;4m";
  TerminalInputDecoder whole;
  whole.Feed(BytesOf(stream));
  const std::vector<TerminalEvent> expected = whole.Take();
  // Nine: a, Ctrl+Right, two letters, press, F1, Alt+F10, Alt+x and release. The count guards
  // against comparing two equally wrong lists.
  ASSERT_EQ(expected.size(), 9u);
  // From 1 to size - 1, so neither part is empty.
  for (size_t cut = 1; cut < stream.size(); ++cut) {
    TerminalInputDecoder decoder;
    decoder.Feed(BytesOf(std::string_view(stream).substr(0, cut)));
    std::vector<TerminalEvent> events = decoder.Take();
    decoder.Feed(BytesOf(std::string_view(stream).substr(cut)));
    for (const TerminalEvent& event : decoder.Take())
      events.push_back(event);
    EXPECT_EQ(events, expected) << "cut at " << cut;
  }
  TerminalInputDecoder byteByByte;
  for (char byte : std::string_view(stream).substr(0, 6)) {  // "a", then ESC [ 1 ; 5 waits
    byteByByte.Feed(BytesOf(std::string_view(&byte, 1)));
  }
  EXPECT_EQ(byteByByte.Take(), std::vector{Key('a', 0x1E)});
  EXPECT_TRUE(byteByByte.Pending());
}

// SGR button codes hold the button in the low two bits (0 left, 1 middle, 2 right, 3 none), 16 for
// Ctrl, 32 for motion and 64 for the wheel: 17 is the middle button with Ctrl, 35 is motion with
// no button. Cells are held within 80 x 50, so 200;100 gives (79 * 8, 49 * 8) = (632, 392), and
// 0;0 gives (0, 0).
TEST(TerminalInput, MouseReportsTrackTheButtonsHeld) {
  TerminalInputDecoder decoder;
  // The steps run in order on one decoder, and the buttons expected in one depend on those before:
  // the left release leaves the right button, pressed two steps earlier, still held. Moving or
  // adding a step can change what later ones should expect.
  struct Step {
    const char* what;
    const char* bytes;
    std::vector<TerminalEvent> events;
  } const steps[] = {
      {"left press at 10,5", "\x1b[<0;10;5M", {Mouse(72, 32, LeftButton)}},
      {"drag", "\x1b[<32;11;5M", {Mouse(80, 32, LeftButton)}},
      {"right press too", "\x1b[<2;11;6M", {Mouse(80, 40, LeftButton | RightButton)}},
      {"left release", "\x1b[<0;12;6m", {Mouse(88, 40, RightButton)}},
      {"middle press with Ctrl", "\x1b[<17;1;1M", {Mouse(0, 0, RightButton | MiddleButton)}},
      {"wheel up and down: the cursor keys",
       "\x1b[<64;5;5M\x1b[<65;5;5M",
       {Key(0x00, 0x48), Key(0x00, 0x50)}},
      {"wheel sideways and its releases: nothing", "\x1b[<66;5;5M\x1b[<67;5;5M\x1b[<64;5;5m", {}},
      {"right release", "\x1b[<2;1;1m", {Mouse(0, 0, MiddleButton)}},
      {"middle release", "\x1b[<1;1;1m", {Mouse(0, 0, 0)}},
      {"motion alone", "\x1b[<35;80;25M", {Mouse(632, 192, 0)}},
      {"press beyond 80 x 50", "\x1b[<0;200;100M", {Mouse(632, 392, LeftButton)}},
      {"moved with none held", "\x1b[<35;0;0M", {Mouse(0, 0, 0)}},
      {"right drag after a missed press", "\x1b[<34;2;2M", {Mouse(8, 8, RightButton)}},
      {"release of no button named", "\x1b[<3;2;2m", {Mouse(8, 8, 0)}},
      {"too few parameters", "\x1b[<0;2M", {}},
      {"another final", "\x1b[<0;2;2X", {}},
  };
  for (const Step& step : steps) {
    decoder.Feed(BytesOf(step.bytes));
    EXPECT_EQ(decoder.Take(), step.events) << step.what;
    EXPECT_FALSE(decoder.Pending()) << step.what;
  }
}

}  // namespace
}  // namespace terminal
