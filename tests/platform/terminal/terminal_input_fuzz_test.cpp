// Random bytes into the decoder, mostly the bytes that sequences are made of: it never fails,
// every event is one that a PC could give, the cuts between Feed calls change nothing, and a
// time-out always brings it back to reading keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/emulated/mouse.h"
#include "platform/pc_facts.h"
#include "platform/terminal/terminal_input.h"
#include "tests/platform/terminal/terminal_events.h"

namespace terminal {
namespace {

constexpr uint8_t KnownFlags = pc::LeftShiftDown | pc::CtrlDown | pc::AltDown;
constexpr uint16_t MaxX = (emulated::MaxMouseColumn - 1) * PixelsPerCell;
constexpr uint16_t MaxY = (emulated::MaxMouseRow - 1) * PixelsPerCell;

testing::AssertionResult WellFormed(const TerminalEvent& event) {
  const TerminalEvent blank{event.kind, {}, {}};
  switch (event.kind) {
    case TerminalEventKind::Key: {
      const emulated::Keystroke& key = event.key;
      if (event.mouse != blank.mouse || (key.shiftFlags & ~KnownFlags) != 0 || key.scanCode > 0x84)
        return testing::AssertionFailure() << testing::PrintToString(event);
      // Scan code 0 is text off the US keyboard: never ASCII, never a blank key, no modifiers.
      bool ascii = key.character >= 0x20 && key.character <= 0x7E;
      if (key.scanCode == 0 && (ascii || key.character == 0 || key.shiftFlags != 0))
        return testing::AssertionFailure() << testing::PrintToString(event);
      return testing::AssertionSuccess();
    }
    case TerminalEventKind::Mouse: {
      const MouseState& mouse = event.mouse;
      if (event.key != blank.key || mouse.x % PixelsPerCell != 0 || mouse.y % PixelsPerCell != 0 ||
          mouse.x > MaxX || mouse.y > MaxY || mouse.buttons > 7)
        return testing::AssertionFailure() << testing::PrintToString(event);
      return testing::AssertionSuccess();
    }
    case TerminalEventKind::CtrlBreak:
    case TerminalEventKind::Suspend:
      if (event != blank) return testing::AssertionFailure() << testing::PrintToString(event);
      return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "no such kind of event";
}

// Bytes that sequences, UTF-8 and the keys are made of, and now and then any byte at all.
std::string RandomStream(std::mt19937& random) {
  static constexpr std::string_view Pieces[] = {
      "\x1b", "[",    "O",    "<",    ";",      "1",        "5",        "0",         "32",   "~",
      "M",    "m",    "A",    "C",    "P",      "Z",        "\r",       "\x1c",      "x",    "\xd0",
      "\x9f", "\xe2", "\x95", "\xf0", "\x1b[<", "\x1b[1;5", "\x1b[<0;", "\x1b[<35;", "10;5",
  };
  std::uniform_int_distribution<size_t> pieceCount(0, 60);
  std::uniform_int_distribution<size_t> piece(0, std::size(Pieces));
  std::uniform_int_distribution<int> anyByte(0, 255);
  std::string stream;
  for (size_t n = pieceCount(random); n > 0; --n) {
    size_t i = piece(random);
    if (i == std::size(Pieces)) {
      stream += char(anyByte(random));
    } else {
      stream += Pieces[i];
    }
  }
  return stream;
}

// The stream fed in random cuts of 1 to 8 bytes, with a time-out after a cut now and then.
std::vector<TerminalEvent> FeedInCuts(TerminalInputDecoder& decoder, std::string_view stream,
                                      std::mt19937& random, bool withTimeOuts) {
  std::uniform_int_distribution<size_t> cutLength(1, 8);
  std::bernoulli_distribution timeOut(0.2);
  std::vector<TerminalEvent> events;
  while (!stream.empty()) {
    size_t length = std::min(cutLength(random), stream.size());
    decoder.Feed(BytesOf(stream.substr(0, length)));
    stream.remove_prefix(length);
    if (withTimeOuts && timeOut(random)) decoder.TimedOut();
    for (const TerminalEvent& event : decoder.Take())
      events.push_back(event);
  }
  return events;
}

TEST(TerminalInputFuzz, RandomStreamsGiveWellFormedEventsHoweverCut) {
  std::mt19937 random(866);
  std::set<TerminalEventKind> kindsSeen;
  for (int round = 0; round < 4000; ++round) {
    const std::string stream = RandomStream(random);
    TerminalInputDecoder whole;
    whole.Feed(BytesOf(stream));
    const std::vector<TerminalEvent> events = whole.Take();
    ASSERT_LE(events.size(), stream.size()) << testing::PrintToString(stream);
    for (const TerminalEvent& event : events) {
      ASSERT_TRUE(WellFormed(event)) << testing::PrintToString(stream);
      kindsSeen.insert(event.kind);
    }

    TerminalInputDecoder cut;
    ASSERT_EQ(FeedInCuts(cut, stream, random, false), events) << testing::PrintToString(stream);
    ASSERT_EQ(cut.Pending(), whole.Pending()) << testing::PrintToString(stream);

    TerminalInputDecoder timed;
    for (const TerminalEvent& event : FeedInCuts(timed, stream, random, true)) {
      ASSERT_TRUE(WellFormed(event)) << testing::PrintToString(stream);
    }

    // Whatever came before, a time-out leaves the decoder reading keys afresh.
    for (TerminalInputDecoder* decoder : {&whole, &timed}) {
      decoder->TimedOut();
      ASSERT_FALSE(decoder->Pending()) << testing::PrintToString(stream);
      for (const TerminalEvent& event : decoder->Take())
        ASSERT_TRUE(WellFormed(event));
      decoder->Feed(BytesOf("\r"));
      ASSERT_EQ(decoder->Take(),
                std::vector<TerminalEvent>({{TerminalEventKind::Key, {0x0D, 0x1C, 0}, {}}}))
          << testing::PrintToString(stream);
    }
  }
  // The streams reached every kind of event, so every decoder was tried.
  EXPECT_EQ(kindsSeen.size(), 4u);
}

}  // namespace
}  // namespace terminal
