#include "platform/save_leftovers.h"

#include <array>

namespace platform::leftovers {
namespace {

constexpr std::string_view kMark = "ferrowick-config in-place copy 1\n";
// After the mark: the lengths of the name, the old and the new text, the
// file's identity and the checksum, each eight bytes, least significant first.
constexpr std::size_t kFields = 6;
constexpr std::size_t kHeaderSize = kMark.size() + kFields * 8;
// The most digits a process id has on either system (2^32 - 1).
constexpr std::size_t kMaxIdDigits = 10;

template <typename Char>
constexpr std::basic_string_view<Char> kRecoverySuffix;
template <>
constexpr std::basic_string_view<char> kRecoverySuffix<char> = ".old";
template <>
constexpr std::basic_string_view<wchar_t> kRecoverySuffix<wchar_t> = L".old";

// FNV-1a: any change of a byte or of its place changes the sum.
class Checksum {
 public:
  void add(std::string_view bytes) {
    for (const char c : bytes) {
      value_ = (value_ ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    }
  }
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 0xcbf29ce484222325u;
};

void PutNumber(std::string& to, std::uint64_t value) {
  for (int byte = 0; byte < 8; ++byte) to.push_back(static_cast<char>((value >> (8 * byte)) & 0xFF));
}

std::uint64_t NumberAt(std::string_view bytes, std::size_t at) {
  std::uint64_t value = 0;
  for (int byte = 7; byte >= 0; --byte) value = (value << 8) | static_cast<unsigned char>(bytes[at + byte]);
  return value;
}

// The fields before the checksum, which the checksum covers with the rest.
std::string Fields(const RecoveryCopy& copy) {
  std::string fields;
  PutNumber(fields, copy.fileName.size());
  PutNumber(fields, copy.before.size());
  PutNumber(fields, copy.after.size());
  PutNumber(fields, copy.file.volume);
  PutNumber(fields, copy.file.index);
  return fields;
}

std::uint64_t SumOf(std::string_view fields, const RecoveryCopy& copy) {
  Checksum sum;
  sum.add(kMark);
  sum.add(fields);
  sum.add(copy.fileName);
  sum.add(copy.before);
  sum.add(copy.after);
  return sum.value();
}

template <typename Char>
bool IsAsciiAlphanumeric(Char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

template <typename Char>
std::basic_string<Char> NamePrefix(std::basic_string_view<Char> fileName) {
  std::basic_string<Char> prefix(1, Char('.'));
  prefix.append(fileName.substr(0, kMaxNameStem));
  prefix.push_back(Char('.'));
  return prefix;
}

template <typename Char>
std::basic_string<Char> TemporaryName(std::basic_string_view<Char> fileName, std::uint32_t processId,
                                      std::basic_string_view<Char> random) {
  std::basic_string<Char> name = NamePrefix(fileName);
  const std::string id = std::to_string(processId);
  name.append(id.begin(), id.end());
  name.push_back(Char('-'));
  name.append(random);
  return name;
}

template <typename Char>
std::basic_string<Char> RecoveryCopyName(std::basic_string_view<Char> temporaryName) {
  return std::basic_string<Char>(temporaryName).append(kRecoverySuffix<Char>);
}

template <typename Char>
std::optional<ParsedName> ParseName(std::basic_string_view<Char> name, std::basic_string_view<Char> prefix) {
  if (!name.starts_with(prefix)) return std::nullopt;
  name.remove_prefix(prefix.size());
  const bool recoveryCopy = name.ends_with(kRecoverySuffix<Char>);
  if (recoveryCopy) name.remove_suffix(kRecoverySuffix<Char>.size());
  const auto dash = name.find(Char('-'));
  if (dash == 0 || dash == name.npos || dash > kMaxIdDigits || name.size() != dash + 1 + kRandomLength) {
    return std::nullopt;
  }
  std::uint64_t id = 0;
  for (const Char c : name.substr(0, dash)) {
    if (c < '0' || c > '9') return std::nullopt;
    id = id * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (id > 0xFFFFFFFFu) return std::nullopt;
  for (const Char c : name.substr(dash + 1)) {
    if (!IsAsciiAlphanumeric(c)) return std::nullopt;
  }
  return ParsedName{static_cast<std::uint32_t>(id), recoveryCopy};
}

template std::string NamePrefix(std::string_view);
template std::wstring NamePrefix(std::wstring_view);
template std::string TemporaryName(std::string_view, std::uint32_t, std::string_view);
template std::wstring TemporaryName(std::wstring_view, std::uint32_t, std::wstring_view);
template std::string RecoveryCopyName(std::string_view);
template std::wstring RecoveryCopyName(std::wstring_view);
template std::optional<ParsedName> ParseName(std::string_view, std::string_view);
template std::optional<ParsedName> ParseName(std::wstring_view, std::wstring_view);

std::string Header(const RecoveryCopy& copy) {
  const std::string fields = Fields(copy);
  std::string header(kMark);
  header += fields;
  PutNumber(header, SumOf(fields, copy));
  return header;
}

std::optional<RecoveryCopy> Decode(std::string_view bytes) {
  if (bytes.size() < kHeaderSize || !bytes.starts_with(kMark)) return std::nullopt;
  std::array<std::uint64_t, kFields> field{};
  for (std::size_t i = 0; i < kFields; ++i) field[i] = NumberAt(bytes, kMark.size() + 8 * i);
  const auto [nameLength, beforeLength, afterLength, volume, index, sum] = field;
  // Compared one by one, so that no sum of lengths can wrap round.
  std::uint64_t rest = bytes.size() - kHeaderSize;
  for (const std::uint64_t length : {nameLength, beforeLength, afterLength}) {
    if (length > rest) return std::nullopt;
    rest -= length;
  }
  if (rest != 0) return std::nullopt;
  RecoveryCopy copy;
  copy.fileName = bytes.substr(kHeaderSize, nameLength);
  copy.before = bytes.substr(kHeaderSize + nameLength, beforeLength);
  copy.after = bytes.substr(kHeaderSize + nameLength + beforeLength, afterLength);
  copy.file = {volume, index};
  if (SumOf(bytes.substr(kMark.size(), (kFields - 1) * 8), copy) != sum) return std::nullopt;
  return copy;
}

Since Compare(std::string_view file, std::string_view before, std::string_view after) {
  if (file == before) return Since::Unwritten;
  if (file == after) return Since::Written;
  // Only the write's final cut makes the file shorter than the old text, and
  // it leaves the new text whole: a put-back over it first writes the old
  // text's end after it, so a file shorter than the old text is the whole new
  // text followed by the old text's bytes at the same offsets, or changed.
  if (file.size() < before.size()) {
    return file.size() > after.size() && file.starts_with(after) &&
                   file.substr(after.size()) == before.substr(after.size(), file.size() - after.size())
               ? Since::Torn
               : Since::Changed;
  }
  // Only the new text's bytes make it longer.
  if (file.size() > std::max(before.size(), after.size())) return Since::Changed;
  // The stretch that differs from the old text: where a byte differs, and
  // everything past the old text's end.
  std::size_t first = 0;
  while (first < before.size() && file[first] == before[first]) ++first;
  std::size_t end = file.size();
  if (end == before.size()) {
    while (end > first && file[end - 1] == before[end - 1]) --end;
  }
  if (end > after.size()) return Since::Changed;
  return file.substr(first, end - first) == after.substr(first, end - first) ? Since::Torn : Since::Changed;
}

}  // namespace platform::leftovers
