// The section look-up: the last of equal names, as name equality says, among
// items added in order.

#include "config/name_index.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/codepage.h"

namespace {

using config::NameIndex;

// Names and their index, added together as the document adds sections.
class Names {
 public:
  // Gives the index the name before moving it into names_, so the index never sees a moved-from
  // string. The name's position in names_ is then the item number the index gave it.
  void Add(std::string name) {
    index_.Add(name);
    names_.push_back(std::move(name));
  }
  std::optional<std::size_t> Find(std::string_view name) const {
    // The index hands back item numbers, and this callback turns each one into its stored name.
    // The views point into names_, so nothing may be added while Find runs.
    return index_.Find(name, [this](std::size_t item) { return std::string_view(names_[item]); });
  }

 private:
  std::vector<std::string> names_;
  NameIndex index_;
};

// One look-up case: the names added in order, the name asked for, and the item expected, or
// nullopt for no match.
struct FindRow {
  // Also used as the test's own name, so each row needs a unique name that gtest accepts.
  const char* name;
  std::vector<std::string> added;
  std::string wanted;
  std::optional<std::size_t> found;
};

class FindTest : public testing::TestWithParam<FindRow> {};

// Adds the row's names in order, then compares the item found with the row's expected item.
TEST_P(FindTest, FindsTheLastEqualName) {
  const FindRow& row = GetParam();
  Names names;
  for (const std::string& name : row.added) names.Add(name);
  EXPECT_EQ(names.Find(row.wanted), row.found);
}

// Row "LastOfEqualNamesCounts": "S" at item 2 equals "s" with case ignored, and it comes after
// item 0, so 2 is found. The two rows with a high first byte show, by their names, that a letter
// is folded after a single-byte character but not when it is a trail byte.
INSTANTIATE_TEST_SUITE_P(Names, FindTest,
                         testing::Values(FindRow{"EmptyIndexFindsNothing", {}, "a", std::nullopt},
                                         FindRow{"ExactName", {"sound", "player"}, "player", 1},
                                         FindRow{"AsciiLettersInAnyCase", {"Environment"}, "eNVIRONMENT", 0},
                                         FindRow{"LastOfEqualNamesCounts", {"s", "t", "S", "u"}, "s", 2},
                                         FindRow{"MissingName", {"sound"}, "sounds", std::nullopt},
                                         FindRow{"TrailingBlankMatters", {"sound"}, "sound ", std::nullopt},
                                         FindRow{"EmptyNameIsAName", {"a", "", "b"}, "", 1},
                                         FindRow{"TrailByteIsNotFolded",
                                                 {"\x82"
                                                  "a"},
                                                 "\x82"
                                                 "A",
                                                 std::nullopt},
                                         FindRow{"LetterAfterASingleByteCharacterFolds",
                                                 {"\xA0"
                                                  "a"},
                                                 "\xA0"
                                                 "A",
                                                 0},
                                         FindRow{"HighBytesMatchExactly", {"\x81\x40", "\xE0z"}, "\xE0z", 1}),
                         [](const testing::TestParamInfo<FindRow>& info) { return std::string(info.param.name); });

TEST(NameIndexTest, ClearForgetsEveryItemAndNumbersFromZeroAgain) {
  NameIndex index;
  const std::vector<std::string> before{"a", "b"};
  for (const std::string& name : before) index.Add(name);
  index.Clear();
  // Looking up an old name after Clear must find nothing.
  EXPECT_EQ(index.Find("a", [&](std::size_t item) { return std::string_view(before.at(item)); }), std::nullopt);
  const std::vector<std::string> after{"b"};
  index.Add(after[0]);
  // `after` holds only item 0, so at() would throw if the index still handed back the old item 1.
  EXPECT_EQ(index.Find("b", [&](std::size_t item) { return std::string_view(after.at(item)); }), 0u);
}

// Seeded random names from a small set, so that many are equal, against a
// backward scan with name equality itself.
TEST(NameIndexTest, AgreesWithAScanOfEveryName) {
  static const char* const kStems[] = {"a",
                                       "A",
                                       "ab",
                                       "aB",
                                       "\x82"
                                       "a",
                                       "\x82"
                                       "A",
                                       "\xE0z",
                                       "\xE0Z",
                                       " a",
                                       ""};
  // The fixed seed makes every run the same, so a failing step can be found again from its printed
  // number.
  std::mt19937 random(11);
  Names names;
  std::vector<std::string> all;
  const auto name = [&random] {
    std::string text = kStems[random() % (sizeof kStems / sizeof kStems[0])];
    // Half of the names get a number from 0 to 49 added. This keeps equal names common while still
    // giving some that differ.
    if (random() % 2) text += std::to_string(random() % 50);
    return text;
  };
  for (int step = 0; step < 4000; ++step) {
    // About one step in three adds a name; the other steps look one up.
    if (random() % 3 == 0) {
      const std::string added = name();
      names.Add(added);
      all.push_back(added);
      continue;
    }
    const std::string wanted = name();
    std::optional<std::size_t> expected;
    // Walks from the last item down to 0. Testing `item-- > 0` first stops the loop cleanly when
    // no names have been added.
    for (std::size_t item = all.size(); item-- > 0;) {
      if (platform::NamesEqual(all[item], wanted)) {
        expected = item;
        break;
      }
    }
    // Stops at the first disagreement and prints the step and the name asked for.
    ASSERT_EQ(names.Find(wanted), expected) << "step " << step << ": " << wanted;
  }
}

}  // namespace
