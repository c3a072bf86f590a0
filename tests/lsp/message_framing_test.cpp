// The framing of the protocol's messages: whole messages, faults told once
// and read past, and the same messages whatever pieces the bytes come in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lsp/message_framing.h"

namespace gramvik::lsp {
namespace {

using Items = std::vector<Framed>;

// Takes every item out after each piece, as a reader of a pipe would, so an item given too early
// or twice shows in the list. substr cuts the last piece to what is left.
Items framedFrom(const std::string& bytes, std::size_t piece, std::size_t maxBody = DefaultMaxBodyBytes) {
  MessageFraming framing(maxBody);
  Items items;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    framing.feed(std::string_view(bytes).substr(at, piece));
    while (std::optional<Framed> item = framing.next()) items.push_back(std::move(*item));
  }
  return items;
}

std::string message(const std::string& body) {
  // The length counts the bytes of the body, not its characters.
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

struct Case {
  const char* name;
  std::string bytes;
  // Each item is either a whole body or a fault, in the order they were met.
  Items expected;
};

const std::vector<Case>& cases() {
  // Most of the faulty cases are followed by a good message, which must still be read. After
  // "Content-Type: x" the unframed "{}" runs straight into the next header, so the reader must
  // find that header in the middle of a line. A fault is told once, however many bytes are passed
  // over. Two lengths are accepted only when they agree, and a message cut short gives nothing.
  static const std::vector<Case> all = {
      {"OneMessage", message("{}"), {std::string("{}")}},
      {"TwoMessages", message("[1]") + message("[2]"), {std::string("[1]"), std::string("[2]")}},
      {"OtherHeadersAndAnyCase",
       "Content-Type: application/vscode-jsonrpc; charset=utf-8\r\ncontent-length:  3 \r\n\r\nabc",
       {std::string("abc")}},
      {"LineFeedsAlone", "Content-Length: 2\n\nok", {std::string("ok")}},
      {"BlankLinesBetween", "\r\n" + message("a") + "\r\n\r\n" + message("b"), {std::string("a"), std::string("b")}},
      {"EmptyBody", message(""), {std::string()}},
      {"BodyHoldsHeaders", message("Content-Length: 99\r\n\r\n"), {std::string("Content-Length: 99\r\n\r\n")}},
      {"NoContentLength",
       "Content-Type: x\r\n\r\n{}" + message("[1]"),
       {FramingFault::NoContentLength, std::string("[1]")}},
      {"NoHeaderAtAll", "{\"jsonrpc\":\"2.0\"}" + message("[1]"), {FramingFault::MalformedHeader, std::string("[1]")}},
      {"LengthNotANumber",
       "Content-Length: 12a\r\n\r\n" + message("[1]"),
       {FramingFault::BadContentLength, std::string("[1]")}},
      {"NegativeLength",
       "Content-Length: -1\r\n\r\n" + message("[1]"),
       {FramingFault::BadContentLength, std::string("[1]")}},
      {"HugeLength",
       "Content-Length: 99999999999999999999\r\n\r\n" + message("[1]"),
       {FramingFault::BadContentLength, std::string("[1]")}},
      {"TwoLengthsThatDiffer",
       "Content-Length: 1\r\nContent-Length: 2\r\n\r\nab" + message("[1]"),
       {FramingFault::BadContentLength, std::string("[1]")}},
      {"TwoLengthsAlike", "Content-Length: 2\r\nContent-Length: 2\r\n\r\nab", {std::string("ab")}},
      {"HeaderWithoutColon",
       "Content-Length 2\r\n\r\nab" + message("[1]"),
       {FramingFault::MalformedHeader, std::string("[1]")}},
      {"HeaderTooLong",
       std::string(MaxHeaderBytes + 10, 'x') + message("[1]"),
       {FramingFault::HeaderTooLong, std::string("[1]")}},
      {"TruncatedMessage", "Content-Length: 10\r\n\r\nabc", {}},
  };
  return all;
}

class FramingCase : public ::testing::TestWithParam<Case> {};

TEST_P(FramingCase, GivesItsMessagesInAnyPieces) {
  const Case& c = GetParam();
  // The first size is larger than the input and feeds it whole. One, two and seven bytes split
  // header names, line ends and bodies at every sort of place.
  for (std::size_t piece : {c.bytes.size() + 1, std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{4096}})
    EXPECT_EQ(framedFrom(c.bytes, piece), c.expected) << "in pieces of " << piece;
}

// GoogleTest allows only letters, digits and underscores in these names, so a case's name must
// keep to them.
INSTANTIATE_TEST_SUITE_P(Framing, FramingCase, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

TEST(Framing, PassesOverABodyTooLongWithoutHoldingIt) {
  // The limit below is 1000 bytes and the body has 100,000. In pieces of 1000 it spans a hundred
  // of them and must still draw one fault, with the message after it intact.
  const std::string bytes = message(std::string(100'000, 'x')) + message("[1]");
  for (std::size_t piece : {std::size_t{1000}, bytes.size()})
    EXPECT_EQ(framedFrom(bytes, piece, 1000), (Items{FramingFault::BodyTooLong, std::string("[1]")}));
}

TEST(Framing, TellsWhetherTheInputEndsInsideAMessage) {
  MessageFraming framing;
  EXPECT_FALSE(framing.insideMessage());
  framing.feed(message("{}") + "\r\n");
  ASSERT_TRUE(framing.next());
  // The line end left after the message is only a blank line between messages, so input that ends
  // here ends cleanly.
  EXPECT_FALSE(framing.next());
  EXPECT_FALSE(framing.insideMessage());
  framing.feed("Content-Length: 5\r\n\r\nab");
  EXPECT_FALSE(framing.next());
  // Two of the five promised bytes have come. There is no item yet, but an end of input here would
  // cut a message off.
  EXPECT_TRUE(framing.insideMessage());
}

}  // namespace
}  // namespace gramvik::lsp
