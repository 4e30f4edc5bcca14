// The player name field as both front ends keep it: what it takes of a change
// and the bytes it gives back.

#include "form/name_field.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(NameField, TakesWhatTheRuleLetsInAndKeepsLoadedBytesUntilTheTextChanges) {
  form::NameField field(24);
  const std::string loaded = "Pl\tayer\xFF"s;  // a control character and a byte that starts no character
  const std::u16string shown = field.Load(loaded);

  // The edit reporting the loaded text back is no change.
  const auto same = field.Take(shown, 0);
  ASSERT_TRUE(same.has_value());
  EXPECT_TRUE(same->text == shown);
  EXPECT_EQ(field.Bytes(), loaded);

  // A change the rule refuses leaves the text and the loaded bytes.
  EXPECT_FALSE(field.Take(shown + u"\n[sound]", shown.size() + 8).has_value());
  EXPECT_TRUE(field.Accepted() == shown);
  EXPECT_EQ(field.Bytes(), loaded);

  // One it cuts is taken as cut; the loaded characters beside it stay.
  const auto cut = field.Take(shown + u"2\r\n[sound]", shown.size() + 10);
  ASSERT_TRUE(cut.has_value());
  EXPECT_TRUE(cut->text == shown + u"2");
  EXPECT_EQ(cut->cursor, shown.size() + 1);
  EXPECT_TRUE(field.Accepted() == cut->text);
  EXPECT_EQ(field.Bytes(), loaded + "2");
}

}  // namespace
