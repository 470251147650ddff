#pragma once
// The shop's state and rules, one per shop scene: the trade (cash through
// the ledger, the order in transit, the prices per kind, the sale at the
// counter and its payment, the queue's order). Plain C++; components reach it
// with ShopModel::Of(scene), the scene builder wires presentation to its
// events.
#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "game/shop/model/ShopEvents.h"

namespace engine {
class Scene;
}

namespace game {

class ShopModel {
 public:
  // The scene's model. A scene built without one (a bare test counter) gets
  // one made on first use, so every component of a scene shares the same.
  static ShopModel& Of(engine::Scene& scene);

  engine::Signal<const OrderPlaced&> orderPlaced;
  engine::Signal<const OrderDelivered&> orderDelivered;
  engine::Signal<const PriceSet&> priceSet;
  engine::Signal<const ShopOpened&> shopOpened;
  engine::Signal<const CounterSeated&> counterSeated;
  engine::Signal<const ItemBagged&> itemBagged;
  engine::Signal<const SaleBilled&> saleBilled;
  engine::Signal<const PaymentOffered&> paymentOffered;
  engine::Signal<const PaymentKeyed&> paymentKeyed;
  engine::Signal<const ChangeGiven&> changeGiven;
  engine::Signal<const PaymentRefused&> paymentRefused;
  engine::Signal<const CustomerServed&> customerServed;
};

// Owns the scene's model; the shop builder puts it on the first object.
class ShopModelHost : public engine::Component {
 public:
  ShopModel model;
};

}  // namespace game
