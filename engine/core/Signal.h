#pragma once
// An event whose listeners belong to a component: a listener is dropped once
// its owner is destroyed, so run-wide senders (a ledger, a model that outlives
// a scene) can be listened to by a scene's HUD without being told it left.
// A listener added or removed during Raise takes effect from the next one.
//
//   static Signal<const CashChanged&> cashChanged;
//   cashChanged.Listen(*this, [this](const CashChanged& e) { Show(e.after); });
//   cashChanged.Raise({before, after, reason});
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

template <typename... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  // Heard until the owner is destroyed (or the id is passed to Unlisten).
  int Listen(Component& owner, Listener listener) {
    return Add(Ref<Component>(&owner), true, std::move(listener));
  }
  // Heard until Unlisten or Clear: for listeners that are not components.
  int ListenForever(Listener listener) { return Add(nullptr, false, std::move(listener)); }
  void Unlisten(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void Clear() { listeners_.clear(); }
  int listenerCount() {
    Prune();
    return static_cast<int>(listeners_.size());
  }

  void Raise(Args... args) {
    Prune();
    auto copy = listeners_;
    for (auto& entry : copy)
      if (!entry.owned || entry.owner) entry.fn(args...);
  }

 private:
  struct Entry {
    int id;
    Ref<Component> owner;
    bool owned;
    Listener fn;
  };
  int Add(Ref<Component> owner, bool owned, Listener fn) {
    // Owners left behind by earlier scenes go first, so the list does not grow with every load.
    Prune();
    listeners_.push_back({++lastId_, std::move(owner), owned, std::move(fn)});
    return lastId_;
  }
  void Prune() {
    std::erase_if(listeners_, [](const Entry& e) { return e.owned && !e.owner; });
  }
  std::vector<Entry> listeners_;
  int lastId_ = 0;
};

}  // namespace engine
