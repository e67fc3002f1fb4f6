#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gunsim {

/// Keys with the values to write under them, written together by `setInts`.
using PrefsValues = std::vector<std::pair<std::string, std::int32_t>>;

/// The preference store: a 32-bit integer by text key, 0 for a key never
/// written. A write returns only once it would survive the process dying
/// (a store that cannot write says so in the log and keeps the value).
class Prefs {
 public:
  virtual ~Prefs() = default;
  [[nodiscard]] virtual std::int32_t getInt(std::string_view key) const = 0;
  virtual void setInt(std::string_view key, std::int32_t value) = 0;
  /// Writes every pair, in order, as one: whatever kills the process, a later
  /// run finds either all of them or none. A key named twice keeps the last.
  virtual void setInts(const PrefsValues& values) = 0;
  /// Every stored key with its value, for the state dump.
  [[nodiscard]] virtual std::map<std::string, std::int32_t> all() const = 0;
  /// Saves whatever is still held and folds the journal into the file: the
  /// game calls it when the system sends it away and may end it unseen.
  virtual void checkpoint() {}
};

/// A store that lives only as long as the process: for tests and benchmarks.
class MemoryPrefs final : public Prefs {
 public:
  [[nodiscard]] std::int32_t getInt(std::string_view key) const override {
    auto found = values_.find(key);
    return found == values_.end() ? 0 : found->second;
  }
  void setInt(std::string_view key, std::int32_t value) override {
    values_[std::string(key)] = value;
  }
  void setInts(const PrefsValues& values) override {
    for (const auto& [key, value] : values) values_[key] = value;
  }
  [[nodiscard]] std::map<std::string, std::int32_t> all() const override {
    return {values_.begin(), values_.end()};
  }

 private:
  std::map<std::string, std::int32_t, std::less<>> values_;
};

}  // namespace gunsim
