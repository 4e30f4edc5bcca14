#pragma once
// A window for the form core without any toolkit: setting values held by id
// from their design values, and every other call of the view recorded in
// order, with scripted answers from the open dialog. Runs on every system.

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"
#include "form/view.h"

namespace test_support {

class FakeView : public form::View {
 public:
  FakeView() { config::SetDesignValues(*this); }

  // What the view was asked, one entry a call: "caption: ...", "hint: ...",
  // "open dialog at ...", "beep", "message: title|text", "exception: text".
  std::vector<std::string> calls;
  // The open dialog's answers, first first; cancelled once none is left.
  std::deque<std::optional<std::string>> openDialogAnswers;
  std::string caption;
  // The platform nobody can see the window on; nullopt: somebody can.
  std::optional<std::string> unseenPlatform;

  std::int32_t Value(config::SettingId id) const override { return values_.at(config::IndexOf(id)); }
  void SetValue(config::SettingId id, std::int32_t value) override { values_.at(config::IndexOf(id)) = value; }
  std::string Text(config::SettingId) const override { return text_; }
  void SetText(config::SettingId, std::string_view text) override { text_ = text; }

  void SetCaption(std::string_view text) override {
    caption = text;
    calls.push_back("caption: " + caption);
  }
  void SetHintText(std::string_view text) override { calls.push_back("hint: " + std::string(text)); }
  std::optional<std::string> ExecuteOpenDialog(const std::string& fileName) override {
    calls.push_back("open dialog at " + fileName);
    if (openDialogAnswers.empty()) return std::nullopt;
    auto answer = openDialogAnswers.front();
    openDialogAnswers.pop_front();
    return answer;
  }
  void Beep() override { calls.push_back("beep"); }
  void ShowMessage(std::string_view title, std::string_view text) override {
    calls.push_back("message: " + std::string(title) + "|" + std::string(text));
  }
  void ShowException(std::string_view text) override { calls.push_back("exception: " + std::string(text)); }
  std::optional<std::string> UnseenPlatform() const override { return unseenPlatform; }

 private:
  std::array<std::int32_t, config::kSettingCount> values_{};
  std::string text_;
};

}  // namespace test_support
