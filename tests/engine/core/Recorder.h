#pragma once
// A component that writes every hook it receives into a shared journal, so a
// test can assert on the exact order of calls across objects.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine::testing {

using Journal = std::vector<std::string>;

class Recorder : public Component {
 public:
  explicit Recorder(Journal& journal, std::string label = "") : journal_(journal), label_(std::move(label)) {}

  std::function<void()> onCreate, onStart, onUpdate, onDestroy;

  void OnCreate() override { Note("Create", onCreate); }
  void OnEnable() override { Note("Enable", nullptr); }
  void OnStart() override { Note("Start", onStart); }
  void OnUpdate() override { Note("Update", onUpdate); }
  void OnLateUpdate() override { Note("Late", nullptr); }
  void OnDisable() override { Note("Disable", nullptr); }
  void OnDestroy() override { Note("Destroy", onDestroy); }

  const std::string& label() { return label_.empty() ? name() : label_; }

 private:
  void Note(const char* hook, const std::function<void()>& then) {
    journal_.push_back(label() + "." + hook);
    // A copy, so a callback may clear or replace itself while it runs.
    if (auto fn = then) fn();
  }
  Journal& journal_;
  std::string label_;
};

// Drops the per-frame entries so lifecycle assertions stay short.
inline Journal WithoutFrameHooks(const Journal& j) {
  Journal out;
  for (auto& e : j)
    if (e.find(".Update") == std::string::npos && e.find(".Late") == std::string::npos) out.push_back(e);
  return out;
}

}  // namespace engine::testing
