// The INI document against a small model that follows the file format's rules
// word for word: lists of strings, linear scans, no buffers and no indexes.
// Seeded random texts and random reads, writes and clears must give the same
// values and the same bytes in both, whichever lookup path the document takes.

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/ini_document.h"
#include "common/temp_dir.h"

namespace {

using config::IniDocument;

// ------------------------------------------------------------- the model

bool IsLead(char byte) {
  // The byte goes through unsigned char so that comparing it with 0x81 and the other bounds works
  // the same whether plain char is signed or not.
  const auto b = static_cast<unsigned char>(byte);
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// ASCII letters upper-cased; the byte after a lead byte is left alone.
std::string Upper(std::string text) {
  // Walks the text byte by byte; the upper-casing works on the bytes as given, so it needs no
  // valid pairs.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsLead(text[i])) {
      // Skips the trail byte after a lead byte, so a trail byte that happens to be a letter keeps
      // its case; a lead byte as the last byte just ends the loop.
      ++i;
    } else if (text[i] >= 'a' && text[i] <= 'z') {
      text[i] = static_cast<char>(text[i] - 'a' + 'A');
    }
  }
  return text;
}

// Names match when they are equal after ASCII upper-casing: "ab" and "aB" match, but two names
// that differ only in a trail byte's case do not.
bool SameName(const std::string& a, const std::string& b) { return Upper(a) == Upper(b); }

std::string Trim(std::string text) {
  // Every byte up to 0x20 counts as blank, so tabs and control bytes are trimmed along with
  // spaces; a text of nothing but blanks becomes empty.
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  while (!text.empty() && blank(text.front())) text.erase(0, 1);
  while (!text.empty() && blank(text.back())) text.pop_back();
  return text;
}

// Needs two bytes, so a lone "[" is not a header; the brackets must be the very first and last
// bytes.
bool HeaderShaped(const std::string& line) { return line.size() >= 2 && line.front() == '[' && line.back() == ']'; }

class Model {
 public:
  explicit Model(std::string text) {
    if (text.starts_with("\xEF\xBB\xBF")) {
      byteOrderMark_ = true;
      text.erase(0, 3);
    }
    // The NUL is looked for after the mark is removed, so a NUL right after the mark leaves no
    // lines at all.
    if (const std::size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
      // When neither CR nor LF remains, both finds give npos, and the min is npos, which means the
      // line runs to the end of the text.
      const std::size_t stop = std::min(text.find('\r', at), text.find('\n', at));
      const std::size_t end = stop == std::string::npos ? text.size() : stop;
      lines.push_back(text.substr(at, end - at));
      at = end;
      // One CR, one LF, or CR then LF ends a line, but LF then CR does not: in "a\n\rb" the LF
      // ends "a", and the CR then ends an empty line before "b".
      if (at < text.size() && text[at] == '\r') ++at;
      if (at < text.size() && text[at] == '\n') ++at;
    }
    for (const std::string& raw : lines) {
      const std::string line = Trim(raw);
      // Lines that are empty after trimming, and lines starting with ';', are dropped before
      // anything else is checked.
      if (line.empty() || line[0] == ';') continue;
      if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
        // The name is trimmed inside the brackets, so "[ x ]" gives "x"; a repeated header adds a
        // second section rather than reopening the first.
        sections_.push_back({Trim(line.substr(1, line.size() - 2)), {}});
        continue;
      }
      // Entries and bare lines that come before the first header belong to no section and are
      // lost.
      if (sections_.empty()) continue;
      const std::size_t equals = line.find('=');
      if (equals == std::string::npos) {
        // A line without '=' is kept as trimmed text so that it is written back; FindLine never
        // matches it.
        sections_.back().lines.push_back(line);
      } else {
        // Both sides of the first '=' are trimmed, so " a = b=c " is stored as "a=b=c".
        sections_.back().lines.push_back(Trim(line.substr(0, equals)) + "=" + Trim(line.substr(equals + 1)));
      }
    }
  }

  // Gives no value when either the section or the key is missing, which Exercise turns into the
  // default text.
  std::optional<std::string> Read(const std::string& section, const std::string& key) const {
    const int s = FindSection(section);
    if (s < 0) return std::nullopt;
    const int line = FindLine(sections_[s], key);
    if (line < 0) return std::nullopt;
    const std::string& text = sections_[s].lines[line];
    // The value is everything after the first '='; for "a=b=c" that is "b=c".
    return text.substr(text.find('=') + 1);
  }

  void Write(const std::string& section, const std::string& key, const std::string& value) {
    int s = FindSection(section);
    if (s < 0) {
      // A new section keeps the name exactly as written and goes at the end of the list.
      sections_.push_back({section, {}});
      s = static_cast<int>(sections_.size()) - 1;
    }
    const int line = FindLine(sections_[s], key);
    if (line < 0) {
      // A key that holds '=' makes a line that later reads split at its own '=': writing key "k=x"
      // with value "v" stores "k=x=v", which reads back as "x=v" under key "k".
      sections_[s].lines.push_back(key + "=" + value);
    } else {
      sections_[s].lines[line] = key + "=" + value;
    }
  }

  // The byte-order mark flag survives, so a cleared document still writes the mark.
  void Clear() { sections_.clear(); }

  // Each section is written as its header, then its lines, then one empty line.
  std::vector<std::string> PlainLines() const {
    std::vector<std::string> lines;
    for (const Section& section : sections_) {
      lines.push_back("[" + section.name + "]");
      lines.insert(lines.end(), section.lines.begin(), section.lines.end());
      lines.emplace_back();
    }
    return lines;
  }

  std::string Plain() const { return Join(PlainLines()); }

  std::string Spaced() const {
    std::vector<std::string> lines = PlainLines();
    for (std::string& line : lines) {
      const std::size_t equals = line.find('=');
      // Header-shaped lines are skipped even when they are entries: key "[y" with value "[v]"
      // gives "[y=[v]", which stays unspaced.
      if (equals != std::string::npos && !HeaderShaped(line)) line.replace(equals, 1, " = ");
    }
    return Join(lines);
  }

  // Collects section names and the key part of every entry, duplicates included, so that NameFrom
  // mostly picks names that already exist.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Section& section : sections_) {
      names.push_back(section.name);
      for (const std::string& line : section.lines) {
        if (const std::size_t equals = line.find('='); equals != std::string::npos) {
          names.push_back(line.substr(0, equals));
        }
      }
    }
    return names;
  }

 private:
  struct Section {
    std::string name;
    std::vector<std::string> lines;
  };

  std::string Join(const std::vector<std::string>& lines) const {
    // The mark comes first, then each line followed by CR LF; an empty list gives just the mark or
    // nothing.
    std::string text = byteOrderMark_ ? "\xEF\xBB\xBF" : "";
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
  }

  int FindSection(const std::string& name) const {
    // The scan runs from the end, so of several sections matching under folding the last one wins,
    // for reads and writes alike.
    for (int i = static_cast<int>(sections_.size()) - 1; i >= 0; --i) {
      if (SameName(sections_[i].name, name)) return i;
    }
    return -1;
  }

  static int FindLine(const Section& section, const std::string& key) {
    // Also scans from the end, so the last matching entry in the section is the one read or
    // replaced.
    for (int i = static_cast<int>(section.lines.size()) - 1; i >= 0; --i) {
      const std::size_t equals = section.lines[i].find('=');
      if (equals != std::string::npos && SameName(section.lines[i].substr(0, equals), key)) return i;
    }
    return -1;
  }

  std::vector<Section> sections_;
  bool byteOrderMark_ = false;
};

// ----------------------------------------------------- random documents

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  // Gives a value from 0 to count - 1; count must be above zero, or the modulo divides by zero.
  int Pick(int count) { return static_cast<int>(random_() % static_cast<unsigned>(count)); }
  // True for roughly percent out of every hundred calls.
  bool Chance(int percent) { return Pick(100) < percent; }

  // Names that collide under ASCII folding, and some that only look like
  // they do: a letter after a lead byte is a trail byte and never folded.
  std::string Name() {
    static const char* const kNames[] = {
        "a",
        "A",
        "b",
        "ab",
        "aB",
        "Ab",
        "\x82"
        "a",
        "\x82"
        "A",
        "\x82",
        "a\x82",
        "\x81\x40",
        "\xE0z",
        "\xE0Z",
        "\xFDz",
        "\xFDZ",
        "a b",
        "#a",
        "x]",
        "[y",
        "",
        "\xA0"
        "a",
        "\xA0"
        "A",
        "long name",
        "\x7f",
        "sound",
        "SOUND",
        "Sound",
    };
    // The array's size over one element's size is its entry count; one name in five gets a number
    // from 0 to 39 appended.
    std::string name = kNames[Pick(sizeof kNames / sizeof kNames[0])];
    if (Chance(20)) name += std::to_string(Pick(40));
    return name;
  }

  std::string Value() {
    static const char* const kValues[] = {"1",
                                          "",
                                          " x ",
                                          "a=b",
                                          "=",
                                          "  ",
                                          "[v]",
                                          "\x82"
                                          "a",
                                          "\t1",
                                          "v;"};
    std::string value = kValues[Pick(sizeof kValues / sizeof kValues[0])];
    // Three values in ten get a number from 0 to 999 appended.
    if (Chance(30)) value += std::to_string(Pick(1000));
    return value;
  }

  std::string Blanks() {
    // Every byte here is at most 0x20, so Trim in the model removes all of them.
    static const char kBlanks[] = " \t\x01\x1f\x0b\x0c\x20";
    std::string blanks;
    // The size minus one leaves out the literal's closing NUL; a run holds 0 to 2 blanks.
    for (int n = Pick(3); n > 0; --n) blanks += kBlanks[Pick(sizeof kBlanks - 1)];
    return blanks;
  }

  std::string Junk() {
    static const char kAlphabet[] =
        "[]=;# \t\r\n\x01\x1f\x7f\x81\x82\xA0\xEF\xBB\xBF\xFF"
        "aAzZ09";
    std::string junk;
    // Up to 11 bytes from the alphabet, which includes CR and LF, so one junk piece may break into
    // several lines.
    for (int n = Pick(12); n > 0; --n) junk += kAlphabet[Pick(sizeof kAlphabet - 1)];
    return junk;
  }

  std::string Break() {
    // Six picks out of ten give CR LF, and the other four give the other line endings.
    switch (Pick(10)) {
      case 0:
        return "\n";
      case 1:
        return "\r";
      case 2:
        return "\n\r";
      case 3:
        return "\r\r\n";
      default:
        return "\r\n";
    }
  }

  // Mostly well-formed lines from a small set of names, so that sections and
  // entries repeat; now and then anything at all.
  std::string Text() {
    std::string text;
    if (Chance(10)) text += "\xEF\xBB\xBF";
    // Three texts in ten get up to 399 lines, so that long documents are tested; the others get up
    // to 39.
    const int lines = Chance(30) ? Pick(400) : Pick(40);
    for (int i = 0; i < lines; ++i) {
      switch (Pick(12)) {
        case 0:
        case 1:
          // Two cases out of twelve make headers, with blanks inside and around the brackets.
          text += Blanks() + "[" + Blanks() + Name() + Blanks() + "]" + Blanks();
          break;
        case 2:
          text += Blanks() + ";" + Name() + "=" + Value();
          break;
        case 3:
          text += Blanks() + Name();
          break;
        case 4:
          text += Junk();
          break;
        case 5:
          text += Blanks();
          break;
        case 6:
          text += "[";
          // Half the time this is a lone "["; otherwise it is "[name] ; note", which ends in "e"
          // and so is read as a bare line or an entry, not a header.
          if (!Chance(50)) text += Name() + "] ; note";
          break;
        default:
          // Five cases out of twelve fall through to entries, which makes entries the most common
          // line.
          text += Blanks() + Name() + Blanks() + "=" + Blanks() + Value() + Blanks();
          break;
      }
      // The spaced form's own line ends most of the time, so the text is kept as read.
      text += Chance(70) ? "\r\n" : Break();
    }
    // The insert position runs up to the text's size, so the NUL may land at the very end and cut
    // nothing.
    if (Chance(5)) text.insert(static_cast<std::size_t>(Pick(static_cast<int>(text.size()) + 1)), 1, '\0');
    return text;
  }

  // A name from the document in a random letter case, or any name.
  std::string NameFrom(const std::vector<std::string>& names) {
    if (names.empty() || Chance(25)) return Name();
    std::string name = names[static_cast<std::size_t>(Pick(static_cast<int>(names.size())))];
    for (char& c : name) {
      // XOR with 0x20 flips the case of an ASCII letter; letters that are trail bytes get flipped
      // too, which checks that those names stop matching.
      if (Chance(30) && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) c ^= 0x20;
    }
    return name;
  }

 private:
  std::mt19937 random_;
};

// Runs random reads and writes on doc and model side by side.
void Exercise(Generator& random, IniDocument& doc, Model& model, unsigned seed) {
  constexpr std::string_view kDefault = "<default>";
  // One run in three takes 2000 steps, so long runs of edits are tested as well.
  const int steps = random.Pick(3) == 0 ? 2000 : 200;
  for (int step = 0; step < steps; ++step) {
    // The names are taken again at every step, because writes and clears change them.
    const std::vector<std::string> names = model.Names();
    const std::string section = random.NameFrom(names);
    const std::string key = random.NameFrom(names);
    const int what = random.Pick(100);
    // Picks from 0 to 99 give 55 reads, 35 writes, 9 spaced-form comparisons, and one pick that
    // clears three times in ten.
    if (what < 55) {
      ASSERT_EQ(doc.ReadString(section, key, kDefault), model.Read(section, key).value_or(std::string(kDefault)))
          << "seed " << seed << " step " << step << " read [" << section << "] " << key;
    } else if (what < 90) {
      std::string written = key;
      // One write in twenty puts "=" and a value into the key itself.
      if (random.Chance(5)) written.append("=").append(random.Value());
      const std::string value = random.Value();
      doc.WriteString(section, written, value);
      model.Write(section, written, value);
    } else if (what < 99) {
      ASSERT_EQ(doc.SpacedText(), model.Spaced()) << "seed " << seed << " step " << step;
    } else if (random.Chance(30)) {
      doc.Clear();
      model.Clear();
    }
  }
  // Both forms are checked once more after the last step, whatever that step did.
  ASSERT_EQ(doc.PlainText(), model.Plain()) << "seed " << seed;
  ASSERT_EQ(doc.SpacedText(), model.Spaced()) << "seed " << seed;
}

TEST(IniReferenceTest, ParsedDocumentsMatchTheModel) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    Generator random(seed);
    const std::string text = random.Text();
    IniDocument doc = IniDocument::Parse(text);
    Model model(text);
    ASSERT_EQ(doc.PlainText(), model.Plain()) << "seed " << seed;
    ASSERT_EQ(doc.SpacedText(), model.Spaced()) << "seed " << seed;
    Exercise(random, doc, model, seed);
    // A failed ASSERT only returns from Exercise, so the loop checks for a fatal failure and stops
    // at the first bad seed.
    if (testing::Test::HasFatalFailure()) return;
  }
}

// Open may keep the file's own bytes instead of a copy; it must still agree.
TEST(IniReferenceTest, OpenedDocumentsMatchTheModel) {
  test_support::TempDir dir;
  const std::string file = dir / "config.cfg";
  for (unsigned seed = 1001; seed <= 1060; ++seed) {
    Generator random(seed);
    // Read back in the spaced form too, which Open keeps as it reads it.
    const std::string text = seed % 2 ? random.Text() : Model(random.Text()).Spaced();
    test_support::WriteBytes(file, text);
    IniDocument doc = IniDocument::Open(file);
    Model model(text);
    ASSERT_EQ(doc.SpacedText(), model.Spaced()) << "seed " << seed;
    Exercise(random, doc, model, seed);
    if (testing::Test::HasFatalFailure()) return;
  }
}

// A copy shares the text it was read from; writes to one never show in the other.
TEST(IniReferenceTest, CopiesMatchTheirOwnModels) {
  for (unsigned seed = 2001; seed <= 2040; ++seed) {
    Generator random(seed);
    const std::string text = random.Text();
    IniDocument doc = IniDocument::Parse(text);
    Model model(text);
    Exercise(random, doc, model, seed);
    if (testing::Test::HasFatalFailure()) return;
    // The copy is taken after the original has been edited, and each side then gets its own model.
    IniDocument copy = doc;
    Model copyModel = model;
    Exercise(random, copy, copyModel, seed);
    if (testing::Test::HasFatalFailure()) return;
    // The original is edited again after the copy, so that a write leaking through shared text
    // would show in either comparison.
    Exercise(random, doc, model, seed);
    if (testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace
