/*
 * Plays the checkout in the shop scene with customers that the shop spawns itself, not ones placed
 * by the test. Both tests stock the racks, open the shop and seat the player by walking, looking
 * and pressing a key, in that order, so that buyers find packs to bring. A shared serving routine
 * then reads the counter's state: it bags what lies there, taps the payment held out and settles
 * it on the register or the keypad. After a sale the tests compare cash, served counts or places
 * in the line, and their waits have a time limit.
 */
#include <cmath>

#include "engine/input/FirstPersonController.h"
#include "engine/nav/NavAgent.h"
#include "game/shop/GameConstants.h"
#include "game/shop/customers/CustomerSpawner.h"
#include "game/shop/floor/Shelf.h"
#include "game/shop/ordering/ShopManager.h"
#include "tests/game/shop/checkout/CheckoutFixture.h"
#include "tests/support/Cash.h"

namespace game::testing {
namespace {

class CheckoutSceneTest : public CheckoutFixture {
 protected:
  // The bill check converts this to Money before multiplying, so float rounding can't build up
  // over several items.
  static constexpr float kPrice = 6.35f;

  // Every rack gets two shelves of packs at a price above cost.
  void StockRacks() {
    for (int rack = 1; rack <= 3; ++rack)
      for (int shelfIndex = 1; shelfIndex <= 2; ++shelfIndex) {
        // Racks and shelves are numbered from 1 in the scene. With four packs on each of the six
        // shelves, 24 packs are on offer.
        engine::SceneObject* shelfObject =
            scene().Find("Rack " + std::to_string(rack) + "/Shelf " + std::to_string(shelfIndex));
        ASSERT_NE(shelfObject, nullptr);
        Shelf* shelf = shelfObject->GetComponent<Shelf>();
        for (int i = 0; i < 4; ++i) {
          engine::SceneObject& o = scene().Spawn(scenes::shop::ItemTemplate(ItemType::RarePack), {0, 5, 0});
          world->Step();
          Item* item = o.GetComponent<Item>();
          item->sellPrice = testsupport::Dollars(kPrice);
          shelf->AddItem(*item);
        }
      }
    world->Advance(0.6f);
  }

  // The player walks up to the counter, looks at it and presses the action key.
  void SitAtTheCounterByHand() {
    engine::SceneObject* playerObject = scene().Find("Player");
    auto* controller = playerObject->GetComponent<engine::FirstPersonController>();
    engine::SceneObject* top = scene().Find("Counter/Counter Top");
    const glm::vec3 target = top->transform().position() + glm::vec3(0, 0.05f, 0);
    playerObject->transform().SetPosition({target.x + 1.6f, 0.05f, target.z});
    world->Advance(0.5f);
    // The eye is read after the half second above, because the look direction has to start from
    // where the camera is once the player has been moved.
    const glm::vec3 eye = controller->camera()->transform().position();
    const glm::vec3 d = glm::normalize(target - eye);
    // Zero yaw looks along -z, hence the two minus signs. The player stands on the +x side of the
    // target at the same z, so d.x is negative and d.z about 0, which gives atan2(positive, 0), a
    // yaw of about 90 degrees. Pitch is negative when the eye is above the target.
    controller->SetLook(glm::degrees(std::atan2(-d.x, -d.z)), glm::degrees(std::asin(d.y)));
    world->Step(2);
    // The prompt is checked before the key goes down, so a player who looks past the counter fails
    // here and not later as a player who isn't seated.
    EXPECT_TRUE(hud->interactButton->activeSelf());
    EXPECT_EQ(hud->interactButtonText->text, "Counter");
    input().PressKey(engine::Key::F);
    world->Step(3);
  }

  // Bags, takes the payment and gives the change or keys the bill, all by
  // taps and panel buttons. Returns whether it was paid in cash.
  bool ServeTheCustomerAtTheCounter(game::Money& bill) {
    // A copy is needed because bagging takes items out of itemOnCounter while the loop runs. The
    // copy also keeps the item count for the bill check: three packs make 3 x $6.35 = $19.05.
    std::vector<engine::Ref<Item>> items(counter->itemOnCounter.begin(), counter->itemOnCounter.end());
    for (auto& item : items)
      if (item) TapItem(*item);
    world->Advance(0.6f);
    EXPECT_TRUE(counter->isAwaitingPayment());
    bill = counter->totalBill;
    EXPECT_EQ(bill, testsupport::Dollars(kPrice) * static_cast<int64_t>(items.size()));
    StoreNPCController* customer = counter->currentCustomer.get();
    EXPECT_NE(customer, nullptr);
    engine::SceneObject* payment = customer ? PaymentItem(*customer) : nullptr;
    EXPECT_NE(payment, nullptr);
    // ASSERT macros can't be used in a function that returns a value, so a missing payment is
    // recorded by EXPECT and the routine leaves by hand.
    if (!payment) return false;
    const Payment* taken = payment->GetComponent<Payment>();
    EXPECT_NE(taken, nullptr);
    // The method is read before the tap, since the tap takes the payment out of the customer's
    // hand.
    const bool cashPaid = taken && taken->byCash;
    TapAt(payment->transform().position());
    if (cashPaid) {
      EXPECT_TRUE(RegisterShown());
      const char* names[] = {"50", "20", "10", "5", "1", "0.5", "0.2", "0.1", "0.05", "0.01"};
      const int cents[] = {5000, 2000, 1000, 500, 100, 50, 20, 10, 5, 1};
      auto left = cash->changeToGive.cents();
      // Hands out the largest piece that still fits; names and cents run in parallel. For $13.65
      // that is 10, 1, 1, 1, 0.5, 0.1 and 0.05. The one-cent piece at the end lets any positive
      // amount reach exactly zero.
      for (int i = 0; i < 10; ++i)
        for (; left >= cents[i]; left -= cents[i]) Give(names[i]);
      Press("HUD/Register/Pay");
    } else {
      EXPECT_TRUE(KeypadShown());
      KeyIn(keypad->totalBill.ToShort());
      Deduct();
    }
    EXPECT_FALSE(RegisterShown());
    EXPECT_FALSE(KeypadShown());
    CloseAd();
    return cashPaid;
  }
};

TEST_F(CheckoutSceneTest, AStockedOpenShopIsServedFromTheCounter) {
  StockRacks();
  auto* shop = scene().FindObjectOfType<ShopManager>(true);
  ASSERT_NE(shop, nullptr);
  shop->Interact();
  world->Advance(1.0f);
  ASSERT_TRUE(ShopManager::isShopOpen);

  SitAtTheCounterByHand();
  ASSERT_TRUE(CounterManager::isPlayerOnCounter);

  const game::Money cashAtStart = PlayerPrefManager::GetCash();
  game::Money credited;
  int byCash = 0, byCard = 0;
  // Serves at least three customers and goes on, up to six, until both payment methods have come
  // up. If a method runs three times at most, as CounterTest checks, the fourth sale already
  // brings the other one.
  for (int served = 0; served < 6 && (served < 3 || byCash == 0 || byCard == 0); ++served) {
    SCOPED_TRACE(served);
    ASSERT_TRUE(world->RunUntil([&] { return !counter->itemOnCounter.empty(); }, 240.0f))
        << "no customer laid out its items";
    game::Money bill;
    (ServeTheCustomerAtTheCounter(bill) ? byCash : byCard) += 1;
    credited += bill;
    EXPECT_EQ(GameConstants::totalCustomerServed, served + 1);
    EXPECT_EQ(hud->customerServedText->text, std::to_string(served + 1));
    EXPECT_EQ(PlayerPrefManager::GetCash(), cashAtStart + credited);
  }
  EXPECT_GE(byCash, 1);
  EXPECT_GE(byCard, 1);
  EXPECT_GE(byCash + byCard, 3);
  EXPECT_EQ(PlayerPrefManager::GetServedCustomer(), static_cast<float>(byCash + byCard));
}

// Eight buyers and a line of six spots: the first six stand on the spots in
// the order they came, the other two wait aside, and each sale brings the
// next of them up onto the last spot, with no complaint about the spots.
TEST_F(CheckoutSceneTest, ALineLongerThanItsSpotsMovesUpFromTheWaitingPlaces) {
  // The place < 6 split in lineFrom and the eight buyers below rest on this number.
  ASSERT_EQ(counter->queuePositions.size(), 6u);
  auto* spawner = CustomerSpawner::Instance;
  ASSERT_NE(spawner, nullptr);
  CustomerSpawner::maxCustomers = 8;
  spawner->spawnInterval = 0.3f;
  // The wrapper keeps its own copy of the old entry, because t itself is being overwritten. The
  // original build runs first, so the buyer kind set after it stands. This has to be in place
  // before the shop opens and customers start to spawn.
  for (auto& t : spawner->customerPrefabs)
    t = {t.name, [base = t](engine::SceneObject& root) {
           base.build(root);
           root.GetComponent<StoreNPCController>()->buyerKind = StoreNPCController::BuyerKind::Packs;
         }};
  StockRacks();
  auto* shop = scene().FindObjectOfType<ShopManager>(true);
  ASSERT_NE(shop, nullptr);
  shop->Interact();
  SitAtTheCounterByHand();
  ASSERT_TRUE(CounterManager::isPlayerOnCounter);

  auto onSpot = [&](const StoreNPCController* c, int spot) {
    // Distance is measured on the floor plane alone, so a height difference between customer and
    // spot doesn't count.
    const glm::vec3 at = c->transform().position(), to = counter->queuePositions[spot]->position();
    return c->currentQueueuIndex == spot && !c->isWaiting() &&
           glm::distance(glm::vec2(at.x, at.z), glm::vec2(to.x, to.z)) < 0.1f;
  };
  auto waitsAside = [&](const StoreNPCController* c, int place) {
    // A waiting customer still holds its place number in the line, 6 or 7 at first, but its agent
    // is switched off.
    return c->currentQueueuIndex == place && c->isWaiting() && c->agent && !c->agent->enabled();
  };
  // The line from `first` on stands on the spots, the rest of it waits aside.
  auto lineFrom = [&](const std::vector<engine::Ref<StoreNPCController>>& line, size_t first) {
    // With first = 1, line[1] to line[6] must stand on spots 0 to 5 and line[7] must wait at place
    // 6. With first = 2, the remaining six fill the spots and nobody waits.
    for (size_t i = first; i < line.size(); ++i) {
      const int place = static_cast<int>(i - first);
      if (!line[i] || !(place < 6 ? onSpot(line[i].get(), place) : waitsAside(line[i].get(), place)))
        return false;
    }
    return true;
  };

  std::vector<engine::Ref<StoreNPCController>> line;
  ASSERT_TRUE(world->RunUntil(
      [&] {
        // The list is refilled on each poll, so when the wait succeeds it holds the arrival order.
        // It isn't touched after that, and the loop below measures the moving queue against it.
        line.assign(counter->customerQueue.begin(), counter->customerQueue.end());
        return line.size() == 8 && lineFrom(line, 0) && !counter->itemOnCounter.empty();
      },
      240.0f))
      << "the line never filled";

  for (size_t served = 1; served <= 2; ++served) {
    SCOPED_TRACE(served);
    game::Money bill;
    ServeTheCustomerAtTheCounter(bill);
    ASSERT_TRUE(world->RunUntil([&] { return lineFrom(line, served); }, 30.0f))
        << "the line did not move up in order";
    ASSERT_TRUE(world->RunUntil([&] { return !counter->itemOnCounter.empty(); }, 30.0f));
    ASSERT_EQ(counter->currentCustomer.get(), line[served].get());
  }
  EXPECT_FALSE(world->log().ContainsSubstring("Invalid queue position index"));
}

}  // namespace
}  // namespace game::testing
