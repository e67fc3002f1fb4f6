#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace gunsim {

/// The preference store: a 32-bit integer by text key, 0 for a key never
/// written. A write returns only once it would survive the process dying.
class Prefs {
 public:
  virtual ~Prefs() = default;
  [[nodiscard]] virtual std::int32_t getInt(std::string_view key) const = 0;
  virtual void setInt(std::string_view key, std::int32_t value) = 0;
  /// Every stored key with its value, for the state dump.
  [[nodiscard]] virtual std::map<std::string, std::int32_t> all() const = 0;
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
  [[nodiscard]] std::map<std::string, std::int32_t> all() const override {
    return {values_.begin(), values_.end()};
  }

 private:
  std::map<std::string, std::int32_t, std::less<>> values_;
};

}  // namespace gunsim
