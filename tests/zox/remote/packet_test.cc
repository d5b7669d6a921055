// The packet layer against a peer whose bytes are written into a socket pair beforehand: what the
// debugger makes of short, garbled, repeated and huge input, and what it answers.

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "tests/zox/remote/started_debugger.h"
#include "zox/base/exceptions.h"
#include "zox/base/options.h"
#include "zox/remote/packet.h"
#include "zox/remote/stop_reply.h"
#include "zox/serial/serial.h"

namespace {

// Gives each test a new socket pair: the debugger reads and writes ends_[0], the test plays the
// stub on ends_[1]. A test writes the stub's bytes first, calls the packet layer, then compares
// what was sent.
class packet_test : public ::testing::Test {
protected:
  void SetUp() override {
    // The serial interfaces are registered by start-up, once: a second registration of one would
    // link it to itself.
    start_debugger();
    saved_connection_lost_ = remote_connection_lost;
    saved_notification_handler_ = handle_notification;
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends_), 0);
    // Lets debugger_said stop when the socket is empty instead of waiting for more.
    fcntl(ends_[1], F_SETFL, O_NONBLOCK);
    remote_desc = serial_fdopen(ends_[0]);
    ASSERT_NE(remote_desc, nullptr);
    saved_timeout_ = remote_timeout;
    remote_timeout = 0;  // what is not written already never comes
    get_remote_state_raw().noack_mode = false;
  }

  void TearDown() override {
    serial_un_fdopen(remote_desc);
    remote_desc = nullptr;
    close(ends_[0]);
    if (ends_[1] >= 0) close(ends_[1]);
    remote_timeout = saved_timeout_;
    remote_connection_lost = saved_connection_lost_;
    handle_notification = saved_notification_handler_;
  }

  /// What the stub says, before the debugger reads it.
  void peer_says(std::string_view bytes) {
    // Nobody reads during this write, so the bytes must fit in the socket's buffer; if they do
    // not, the count is short and the test fails without hanging.
    ASSERT_EQ(write(ends_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  /// Everything the debugger has sent so far.
  std::string debugger_said() {
    // Reading empties the socket, so each call returns only what was sent since the one before.
    std::string all;
    char chunk[4096];
    ssize_t got;
    while ((got = read(ends_[1], chunk, sizeof chunk)) > 0) all.append(chunk, got);
    return all;
  }

  void peer_hangs_up() {
    close(ends_[1]);
    // Tells TearDown that this end is closed already.
    ends_[1] = -1;
  }

  // The checksum is the sum of the body's bytes modulo 256, as two hex digits: "OK" is 0x4f + 0x4b
  // = 0x9a. Run lengths and escapes count as they are sent, not as they decode.
  std::string frame(std::string_view body) {
    unsigned sum = 0;
    for (unsigned char c : body) sum += c;
    char check[3];
    std::snprintf(check, sizeof check, "%02x", sum & 0xff);
    return "$" + std::string(body) + "#" + check;
  }

  int ends_[2] = {-1, -1};
  int saved_timeout_ = 2;
  void (*saved_connection_lost_)() = nullptr;
  void (*saved_notification_handler_)(std::string_view) = nullptr;
  std::string buf;
};

TEST_F(packet_test, sends_a_framed_packet_and_takes_its_ack) {
  peer_says("+");
  EXPECT_TRUE(putpkt("g"));
  EXPECT_EQ(debugger_said(), "$g#67");
}

TEST_F(packet_test, skips_a_packet_that_comes_instead_of_an_ack) {
  peer_says("$OK#9a+");
  EXPECT_TRUE(putpkt("m0,1"));
  // The last "+" acknowledges the skipped "$OK#9a"; the stub's own "+" then completes the send.
  EXPECT_EQ(debugger_said(), "$m0,1#fa+");
}

TEST_F(packet_test, retransmits_after_a_nak_and_gives_up_after_four_tries) {
  peer_says("-+");
  EXPECT_TRUE(putpkt("g"));
  EXPECT_EQ(debugger_said(), "$g#67$g#67");
  // None of these characters is an ack or a nak, so each of the four tries runs out of time.
  peer_says("junk");
  EXPECT_FALSE(putpkt("g"));
  EXPECT_EQ(debugger_said(), "$g#67$g#67$g#67$g#67");
}

TEST_F(packet_test, decodes_runs_and_acknowledges) {
  // The character after "*" gives the number of further copies plus 29: a space is 32, so three
  // more zeros follow the first.
  peer_says(frame("0* "));
  EXPECT_EQ(getpkt_sane(buf, false), 4);
  EXPECT_EQ(buf, "0000");
  EXPECT_EQ(debugger_said(), "+");
}

TEST_F(packet_test, refuses_a_bad_checksum_and_takes_the_retransmission) {
  peer_says("$OK#00" + frame("OK"));
  EXPECT_EQ(getpkt_sane(buf, false), 2);
  EXPECT_EQ(buf, "OK");
  EXPECT_EQ(debugger_said(), "-+");
}

TEST_F(packet_test, gives_up_on_garbled_input_after_three_tries) {
  struct row {
    const char *what;
    std::string input;
  };
  // In the second row 0x1c is 28, which would mean -1 further copies.
  const row rows[] = {
      {"a run with nothing before it", frame("* ")},
      {"a run count below the smallest", frame("0*\x1c")},
      {"a checksum that is not hex", "$OK#zz"},
      {"nothing at all", ""},
      {"a frame cut short", "$OK"},
      {"a new frame inside one", "$O$K#9a"},
  };
  for (const row &each : rows) {
    SCOPED_TRACE(each.what);
    peer_says(each.input);
    try {
      EXPECT_EQ(getpkt_sane(buf, false), -1);
      EXPECT_EQ(buf, "timeout");
    } catch (const zox_error &) {
      // A checksum that is not hex is an error of its own; either way nothing is accepted.
      EXPECT_STREQ(each.what, "a checksum that is not hex");
    }
    // Takes this row's answers out of the socket; they are not compared here.
    debugger_said();
  }
}

TEST_F(packet_test, three_failures_are_refused_then_acknowledged) {
  EXPECT_EQ(getpkt_sane(buf, false), -1);
  // One nak for each failed try, then an ack for the packet that is given up.
  EXPECT_EQ(debugger_said(), "---+");
}

TEST_F(packet_test, an_unanswered_packet_is_an_error_reply) {
  // The ack lets the send succeed, so the error comes from the reply that is missing.
  peer_says("+");
  EXPECT_EQ(send_and_check("M0,1:00"), packet_result::error);
}

TEST_F(packet_test, receives_a_huge_packet_whole) {
  const std::string body(60000, 'a');
  peer_says(frame(body));
  EXPECT_EQ(getpkt_sane(buf, false), 60000);
  EXPECT_EQ(buf, body);
}

TEST_F(packet_test, drops_a_frame_without_end_and_takes_the_next) {
  const int peer = ends_[1];
  // The flood is 2 MiB, more than the socket is expected to hold, so its sends must wait for the
  // reader instead of failing.
  fcntl(peer, F_SETFL, 0);
  remote_timeout = 2;  // the flood comes from another thread
  std::thread flood([peer, this] {
    const std::string chunk(65536, 'a');
    // Without MSG_NOSIGNAL, sending to a closed socket would raise SIGPIPE and end the program.
    send(peer, "$", 1, MSG_NOSIGNAL);
    for (int i = 0; i < 32; ++i) send(peer, chunk.data(), chunk.size(), MSG_NOSIGNAL);
    const std::string good = frame("OK");
    send(peer, good.data(), good.size(), MSG_NOSIGNAL);
  });
  EXPECT_EQ(getpkt_sane(buf, false), 2);
  EXPECT_EQ(buf, "OK");
  // Joined before the descriptor is made non-blocking again, since the thread's sends rely on
  // blocking.
  flood.join();
  fcntl(peer, F_SETFL, O_NONBLOCK);
  EXPECT_EQ(debugger_said(), "-+");
}

TEST_F(packet_test, without_acks_a_wrong_checksum_is_taken_and_nothing_is_sent) {
  get_remote_state_raw().noack_mode = true;
  peer_says("$OK#00");
  EXPECT_EQ(getpkt_sane(buf, false), 2);
  // In this mode false does not mean a failed send: the packet goes out, as the next line checks,
  // but no ack confirms it.
  EXPECT_FALSE(putpkt("g"));
  EXPECT_EQ(debugger_said(), "$g#67");
  get_remote_state_raw().noack_mode = false;
}

TEST_F(packet_test, a_notification_is_handled_and_the_wait_goes_on) {
  // Static, because the handler is a plain function pointer and its lambda cannot capture.
  static std::string seen;
  seen.clear();
  handle_notification = [](std::string_view text) { seen = text; };
  // Only the leading "$" becomes "%", which marks a notification; the checksum covers the body
  // alone and still holds.
  peer_says(frame("Stop:T05").replace(0, 1, "%") + frame("OK"));
  EXPECT_EQ(getpkt_sane(buf, false), 2);
  EXPECT_EQ(seen, "Stop:T05");
  // The one ack is for "OK": a notification gets none.
  EXPECT_EQ(debugger_said(), "+");
}

TEST_F(packet_test, the_stop_drain_asks_until_ok_and_stops_at_a_reply_that_is_no_stop) {
  stop_reply taken;
  remote_handle_notification("Stop:T05thread:1;");
  // The notification has brought thread 1's stop. The first vStopped fetches thread 2's, the
  // second gets "OK" and ends the drain, so two stops are queued.
  peer_says("+" + frame("T05thread:2;") + "+" + frame("OK"));
  remote_get_pending_stop_replies();
  EXPECT_EQ(debugger_said(), frame("vStopped") + "+" + frame("vStopped") + "+");
  EXPECT_TRUE(queued_stop_reply(minus_one_ptid, taken));
  EXPECT_TRUE(queued_stop_reply(minus_one_ptid, taken));
  EXPECT_FALSE(queued_stop_reply(minus_one_ptid, taken));

  // A stub that answers with anything else would be asked again for ever.
  remote_handle_notification("Stop:T05thread:1;");
  peer_says("+" + frame("E01"));
  remote_get_pending_stop_replies();
  EXPECT_EQ(debugger_said(), frame("vStopped") + "+");
  // The error reply adds no stop; the one from the notification is still there to be taken.
  EXPECT_TRUE(queued_stop_reply(minus_one_ptid, taken));
  EXPECT_FALSE(queued_stop_reply(minus_one_ptid, taken));
}

TEST_F(packet_test, a_peer_that_reads_nothing_fails_the_write_and_loses_the_line) {
  static bool lost;
  lost = false;
  remote_connection_lost = [] { lost = true; };
  // Far more than a socket holds: the write must give up, not wait for a reader that never comes.
  EXPECT_THROW(putpkt(std::string(size_t{16} << 20, 'a')), zox_error);
  EXPECT_TRUE(lost);
}

TEST_F(packet_test, a_closed_line_is_an_ordinary_error) {
  peer_hangs_up();
  // A closed line throws, whereas a mere timeout makes getpkt_sane return -1.
  EXPECT_THROW(getpkt_sane(buf, false), zox_error);
}

TEST(packet_codecs, escapes_the_frame_characters_only) {
  // An escaped character is sent as "}" and the character xor 0x20: "#" is 0x23 and becomes 0x03.
  // "*" passes unchanged here.
  const escaped_output out = remote_escape_output("#$}*a", 100);
  EXPECT_EQ(out.text, "}\x03}\x04}]*a");
  EXPECT_EQ(out.consumed, 5u);
  // The escaped "#" needs two characters and only one is left. The pair is not split, and the
  // consumed count tells where to go on.
  const escaped_output cut = remote_escape_output("a#", 2);
  EXPECT_EQ(cut.text, "a");
  EXPECT_EQ(cut.consumed, 1u);
  EXPECT_EQ(remote_unescape_input("}\x03}\x04}]*a", 100), "#$}*a");
  EXPECT_THROW(remote_unescape_input("ab}", 100), zox_error);
  EXPECT_EQ(remote_unescape_input("abcdef", 3), "abc");
}

TEST(packet_codecs, classifies_replies) {
  struct row {
    const char *reply;
    packet_result result;
  };
  // An error is "E" with exactly two hex digits, or "E." with or without text; one digit, three
  // digits or "zz" make an ordinary reply.
  const row rows[] = {
      {"", packet_result::unknown},    {"E01", packet_result::error}, {"E.", packet_result::error},
      {"E.bad", packet_result::error}, {"E1", packet_result::ok},     {"EAB5", packet_result::ok},
      {"OK", packet_result::ok},       {"Ezz", packet_result::ok},
  };
  for (const row &each : rows) {
    EXPECT_EQ(packet_check_result(each.reply), each.result) << each.reply;
  }
}

TEST(packet_codecs, hex_numbers_and_bytes) {
  EXPECT_EQ(hexnumstr(0), "0");
  EXPECT_EQ(hexnumstr(0xdeadbeef), "deadbeef");
  EXPECT_EQ(hexnumlen(0x10), 2);
  size_t pos = 0;
  EXPECT_EQ(unpack_varlen_hex("1aF,5", pos), 0x1afu);
  EXPECT_EQ(pos, 3u);
  unsigned char bytes[3] = {};
  // The odd last digit makes no byte: "01ff7" yields 01 and ff.
  EXPECT_EQ(hex2bin("01ff7", bytes, 3), 2u);
  EXPECT_EQ(bytes[1], 0xff);
  EXPECT_EQ(bin2hex(std::string("\x01\xff", 2)), "01ff");
  // fromhex throws on a character that is no hex digit, while stubhex reports it as -1.
  EXPECT_THROW(fromhex('g'), zox_error);
  EXPECT_EQ(stubhex('g'), -1);
}

TEST(packet_codecs, limits_the_announced_packet_size) {
  remote_packet_size("PacketSize", true, "4000");
  EXPECT_EQ(get_remote_packet_size(), 0x4000);
  remote_packet_size("PacketSize", true, "100");
  remote_packet_size("PacketSize", true, "");  // warns and keeps the size
  remote_packet_size("PacketSize", true, "12x");
  EXPECT_EQ(get_remote_packet_size(), 0x100);
  // The size is read as hex. One above 0x4000 is lowered to that limit, not refused.
  remote_packet_size("PacketSize", true, "4001");
  EXPECT_EQ(get_remote_packet_size(), 0x4000);
  // The state outlives the test, so the announced size is cleared.
  get_remote_state_raw().explicit_packet_size = 0;
}

}  // namespace
