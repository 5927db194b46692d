// The Windows build's name logic, over char16_t here as over wchar_t there.
#include "wide_name.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Encodes NAME into a buffer of ROOM bytes and returns what precedes the first null. The filler is
// a nonzero byte, so if no null is written the leftover filler stays in the result and the
// comparison fails.
std::string wtf8(const char16_t *name, std::size_t room = 64) {
  std::string out(room, '\x7f');
  encode_wtf8(name, &out[0], out.data() + room);
  return out.substr(0, out.find('\0'));
}

TEST(WideName, EncodedAsWtf8) {
  const struct {
    const char16_t *name;
    // Buffer size in bytes, null included. With 6, "ab" and its null take only three, so the case
    // pins an early stop, not a full buffer.
    std::size_t room;
    const char *bytes;
  } cases[] = {
      {u"KLMOD.OBJ", 64, "KLMOD.OBJ"},
      {u"caf\u00e9", 64, "caf\xc3\xa9"},
      {u"\u20ac.obj", 64, "\xe2\x82\xac.obj"},
      {u"\U0001F600", 64, "\xf0\x9f\x98\x80"},
      // Surrogates with no partner, each as if it were a character.
      {u"s\xD800.obj", 64, "s\xed\xa0\x80.obj"},
      {u"\xDC00", 64, "\xed\xb0\x80"},
      {u"\xDE00\xD83D", 64, "\xed\xb8\x80\xed\xa0\xbd"},
      {u"", 64, ""},
      // Never more than END allows, the null included.
      {u"abcdef", 6, "ab"},
      {u"\U0001F600\U0001F600", 8, "\xf0\x9f\x98\x80"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(wtf8(c.name, c.room), c.bytes)
        << "room " << c.room << ", expected bytes "
        << testing::PrintToString(c.bytes);
}

TEST(WideName, RewrittenNamesAreTold) {
  const struct {
    const char16_t *name;
    bool rewritten;
  } cases[] = {
      {u"KLMOD.OBJ", false},
      {u"x.obj.", true},
      {u"x.obj ", true},
      {u"dir.\\x.obj", true},
      {u"dir /x.obj", true},
      {u".\\x.obj", false},
      {u"..\\x.obj", false},
      {u"a/./b/../x.obj", false},
      {u"x.obj\\.", true},
      {u"x.obj\\..", true},
      {u".", true},
      {u"\\\\?\\C:\\x.obj.", false},
      {u"\\\\?\\C:\\x.obj ", false},
      {u"\\\\?", false},
      {u"\\\\.\\x.obj.", true},
      {u"", false},
  };
  for (const auto &c : cases) {
    std::string name;
    // Narrowed only to label a failure; these names are all ASCII, so nothing is lost.
    for (const char16_t *at = c.name; *at != 0; ++at)
      name += static_cast<char>(*at);
    EXPECT_EQ(windows_would_rewrite(c.name), c.rewritten) << name;
  }
}

} // namespace
