// A kill at the moments that matter (an order being paid, a sale billed, a
// save being written, a building going up) loses nothing paid for and
// doubles nothing: the game is killed with SIGKILL in a child process and
// started again on the same data folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Find.h"
#include "game/shell/CashLedger.h"
#include "game/shell/PlayerPrefManager.h"
#include "game/shop/ShopKeeper.h"
#include "game/shop/ShopWorld.h"
#include "game/shop/checkout/CounterManager.h"
#include "game/shop/customers/CustomerSpawner.h"
#include "game/shop/customers/StoreNPCController.h"
#include "game/shop/floor/PriceTag.h"
#include "game/shop/floor/Shelf.h"
#include "game/shop/ordering/OrderManager.h"
#include "game/shop/ordering/ShopManager.h"
#include "game/studio/construction/Building.h"
#include "game/studio/construction/BuildingManager.h"
#include "game/studio/construction/StudioKeeper.h"
#include "scenes/studio/StudioScene.h"
#include "tests/game/shop/PlayerDriver.h"

namespace game::testing {
namespace {

using engine::testing::TestWorld;
namespace fs = std::filesystem;

// Runs `play` in a child process that kills itself where `play` returns.
void PlayAndKill(const fs::path& folder, const std::function<void(const fs::path&)>& play) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    play(folder);
    if (::testing::Test::HasFailure()) _exit(4);  // what failed in the child was said there
    kill(getpid(), SIGKILL);
    _exit(3);  // never reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the child did not get to its kill (status " << status << ")";
}

// The shop past its tutorial; a new one starts with what the tutorial gives,
// as the bot's does.
std::unique_ptr<TestWorld> ShopIn(const fs::path& folder) {
  bool fresh = false;
  {
    engine::KeyValueStore store(folder / "prefs.sqlite");
    store.SetInt(PlayerPrefManager::SnopTutorialKey, 1);
    fresh = !store.HasKey(PlayerPrefManager::CashKey);
  }
  auto world = StartShop(folder);
  if (fresh) CashLedger::Set(Money::WholeDollars(500), CashReason::TutorialReset);
  world->Step(3);
  return world;
}

void Order(TestWorld& world, int boxes) {
  OrderManager& orders = *OrderManager::Instance;
  for (int i = 0; i < boxes; ++i) orders.AddItemToCart(orders.availableItems[0], 0);
  orders.PlaceOrder();
  (void)world;
}

// Puts four packs on the second shelf of each rack (a customer finding a rack
// empty closes the shop), prices them, opens the shop and sits at the
// counter, as a player does.
void StockOpenAndSit(TestWorld& w) {
  PickUpBox(w, ItemType::BasicPack);
  for (const char* rack : {"Rack 1", "Rack 2", "Rack 3"}) {
    const glm::vec3 shelf =
        w.scene().Find(std::string(rack) + "/Shelf 2")->transform().position() + glm::vec3(0, 0.2f, 0);
    const glm::vec3 stand = w.scene().Find(std::string(rack) + "/Rack Position")->transform().position();
    StandBefore(w, shelf, stand + 0.6f * (stand - glm::vec3(shelf.x, stand.y, shelf.z)));
    for (int i = 0; i < 4; ++i) Press(w, engine::Key::E);
    ASSERT_EQ(w.scene().Find(std::string(rack) + "/Shelf 2")->GetComponent<Shelf>()->itemStack.size(), 4u)
        << rack;
  }
  Shelf& stocked = *w.scene().Find("Rack 1/Shelf 2")->GetComponent<Shelf>();
  LookAt(w, stocked.priceTag->transform().position());
  Press(w, engine::Key::F);
  engine::ui::Find<engine::ui::Button>(w.scene(), "HUD/PricePanel/Window/Done")->Press();
  w.Step(2);
  Press(w, engine::Key::O);  // the shop opens
  const glm::vec3 top =
      w.scene().Find("Counter/Counter Top")->transform().position() + glm::vec3(0, 0.05f, 0);
  StandBefore(w, top, {top.x + 1.6f, 0, top.z});
  Press(w, engine::Key::F);
  ASSERT_TRUE(ShopManager::isShopOpen);
  ASSERT_TRUE(CounterManager::isPlayerOnCounter);
}

// Taps each item a customer laid on the counter until the bill is credited.
void BagUntilPaid(TestWorld& w) {
  CounterManager& counter = *w.scene().FindObjectOfType<CounterManager>(true);
  bool came = w.RunUntil([&] { return !counter.itemOnCounter.empty(); }, 300);
  ASSERT_TRUE(came) << "no customer came";
  auto* camera = counter.counterPlayer->GetComponent<engine::Camera>();
  std::vector<engine::Ref<Item>> items(counter.itemOnCounter.begin(), counter.itemOnCounter.end());
  for (auto& item : items) {
    if (!item) continue;
    const glm::vec3 at = camera->WorldToScreenPoint(item->transform().position());
    engine::Input::Current().scripted()->Tap({at.x, at.y});
    for (int i = 0; i < 3 && !counter.isAwaitingPayment(); ++i) w.Step();
    if (counter.isAwaitingPayment()) return;  // the frame the bill is credited
  }
  ADD_FAILURE() << "the bill was never credited";
}

struct Moment {
  const char* name;
  std::function<void(TestWorld&)> until;  // plays up to the moment of the kill
};

TEST(KillTest, AShopKilledMidOrderMidSaleOrMidSaveKeepsItsCashAndStockTogether) {
  const Moment moments[] = {
      {"the frame an order is paid",
       [](TestWorld& w) {
         Order(w, 2);
         w.Step();
       }},
      {"while that order's save is written",
       [](TestWorld& w) {
         ShopKeeper& keeper = *w.scene().FindObjectOfType<ShopKeeper>();
         const int saves = keeper.savesSubmitted();
         Order(w, 3);
         while (keeper.savesSubmitted() == saves) w.Step();
       }},
      {"mid-save, a box taken and stock placed",
       [](TestWorld& w) {
         PickUpBox(w, ItemType::BasicPack);
         const glm::vec3 shelf =
             w.scene().Find("Rack 1/Shelf 2")->transform().position() + glm::vec3(0, 0.2f, 0);
         StandBefore(w, shelf, shelf + glm::vec3(0, 0, 1.6f));
         for (int i = 0; i < 4; ++i) Press(w, engine::Key::E);
         ShopKeeper& keeper = *w.scene().FindObjectOfType<ShopKeeper>();
         const int saves = keeper.savesSubmitted();
         while (keeper.savesSubmitted() == saves) w.Step();
       }},
      {"the frame a sale's bill is credited",
       [](TestWorld& w) {
         StockOpenAndSit(w);
         BagUntilPaid(w);
       }},
      {"while a customer carries packs unpaid",
       [](TestWorld& w) {
         StockOpenAndSit(w);
         Shelf& shelf = *w.scene().Find("Rack 1/Shelf 2")->GetComponent<Shelf>();
         const size_t stocked = shelf.itemStack.size();
         ASSERT_TRUE(w.RunUntil([&] { return shelf.itemStack.size() < stocked; }, 300)) << "nobody picked";
         w.Advance(0.5f);
       }},
      {"the frame the boxes arrive",
       [](TestWorld& w) {
         Order(w, 1);
         const size_t boxes = w.scene().FindObjectsOfType<Box>().size();
         while (w.scene().FindObjectsOfType<Box>().size() == boxes) w.Step();
       }},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.name);
    const fs::path folder = engine::testing::MakeTempFolder("pp-kill");
    PlayAndKill(folder, [&m](const fs::path& f) {
      auto world = ShopIn(f);
      m.until(*world);
    });
    {
      engine::KeyValueStore store(folder / "prefs.sqlite");
      for (const std::string& fault : CheckKeptShop(store)) ADD_FAILURE() << fault;
    }
    // Started again, it plays on (the order on its way arrives, another is
    // placed), and after a later kill the books still hold.
    PlayAndKill(folder, [](const fs::path& f) {
      auto world = ShopIn(f);
      world->Advance(31);
      Order(*world, 1);
      world->Advance(1.5f);
    });
    engine::KeyValueStore store(folder / "prefs.sqlite");
    for (const std::string& fault : CheckKeptShop(store)) ADD_FAILURE() << "after the second kill: " << fault;
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
}

TEST(KillTest, AStudioKilledMidBuildComesBackWithinASecondOfItsProgress) {
  scenes::RegisterAll();
  const fs::path folder = engine::testing::MakeTempFolder("pp-kill-studio");
  PlayAndKill(folder, [](const fs::path& f) {
    TestWorld::Options options;
    options.scene = scenes::kStudioScene;
    options.dataDir = f;
    TestWorld world(options);
    world.Step(3);
    world.Advance(2.1f);
    auto* hire = engine::ui::Find<engine::ui::Button>(world.scene(), "HUD/Hire Panel/Labor Hire Panel/Hire");
    for (int i = 0; i < 2; ++i) hire->onClick.Invoke();
    Building& first = *world.scene().FindObjectOfType<BuildingManager>()->buildings[0];
    world.RunUntil([&] { return first.elapsedTime() > 4.3f; }, 60);
    std::ofstream(f / "elapsed.txt") << first.elapsedTime();
  });
  float killedAt = 0;
  std::ifstream(folder / "elapsed.txt") >> killedAt;
  ASSERT_GT(killedAt, 4.0f);
  engine::KeyValueStore store(folder / "prefs.sqlite");
  StudioWorldRead read = ReadStudioWorld(store, 5);
  ASSERT_TRUE(read.found);
  EXPECT_TRUE(read.aside.empty());
  EXPECT_EQ(read.world.buildings[0].state, 1);
  EXPECT_EQ(read.world.buildings[0].laborers, 2);
  EXPECT_LE(read.world.buildings[0].elapsed, killedAt + 0.01f);
  EXPECT_GE(read.world.buildings[0].elapsed, killedAt - 1.05f) << "at most a second of play is lost";
  for (const std::string& fault : CheckKeptLedger(store)) ADD_FAILURE() << fault;
  std::error_code ec;
  fs::remove_all(folder, ec);
}

}  // namespace
}  // namespace game::testing
