#pragma once

#include <memory>
#include <utility>

#include "platform/prefs/prefs.h"

namespace gunsim {

/// The preference store as the World sees it, filled once the store is open.
/// The store on disk reports into the World's log, so it can only open after
/// the World exists; before `open` and after `close` the slot is an empty
/// store that keeps nothing.
class PrefsSlot final : public Prefs {
 public:
  void open(std::unique_ptr<Prefs> store) { store_ = std::move(store); }
  void close() { store_.reset(); }

  [[nodiscard]] std::int32_t getInt(std::string_view key) const override {
    return store_ ? store_->getInt(key) : 0;
  }
  void setInt(std::string_view key, std::int32_t value) override {
    if (store_) store_->setInt(key, value);
  }
  void setInts(const PrefsValues& values) override {
    if (store_) store_->setInts(values);
  }
  [[nodiscard]] std::map<std::string, std::int32_t> all() const override {
    return store_ ? store_->all() : std::map<std::string, std::int32_t>{};
  }
  void checkpoint() override {
    if (store_) store_->checkpoint();
  }

 private:
  std::unique_ptr<Prefs> store_;
};

}  // namespace gunsim
