#pragma once
// What the shop keeps between runs, as a plain record, and its tables in the
// store. Prices are whole cents. Customers are not kept: an item a customer
// holds unpaid counts as still on its shelf, and one whose bill was credited
// counts as sold.
#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/KeyValueStore.h"
#include "game/catalogue/ItemType.h"
#include "game/shared/Money.h"
#include "game/shell/WorldKeeper.h"

namespace game {

// What the shop has bought, sold and opened, kept with it, so that a check
// can prove that no kill loses or doubles what was paid for.
struct ShopTally {
  int64_t startCents = 0;  // the cash when the shop was new
  int64_t boxesBought = 0;
  int64_t spentCents = 0;
  int64_t itemsSold = 0;  // stock items billed at the counter
  int64_t cardsSold = 0;  // table cards billed
  int64_t revenueCents = 0;
  int64_t packsOpened = 0;
  // The cash ledger's last change when the shop was new (-1: a shop older
  // than the ledger): the changes after it are the shop's orders and sales.
  int64_t ledgerFrom = -1;
  bool operator==(const ShopTally&) const = default;

  // The running shop's tally.
  static ShopTally& Current();
};

struct ShopWorld {
  struct ShelfStock {
    std::string shelf;               // its path of names, "Rack 1/Shelf 2"
    ItemType kind = ItemType::None;  // one kind a shelf
    std::vector<int64_t> sellCents;  // bottom to top
    bool operator==(const ShelfStock&) const = default;
  };
  struct KeptBox {
    ItemType kind = ItemType::None;
    glm::vec3 at{0};
    float yaw = 0;
    bool inHand = false;
    std::vector<int64_t> sellCents;  // the items it still holds; -1 sells at the cost
    bool operator==(const KeptBox&) const = default;
  };
  struct TableCardKept {
    std::string slot;  // "Display Table 1/Slot 2"
    std::string card;  // the card's id
    int64_t sellCents = 0;
    bool operator==(const TableCardKept&) const = default;
  };

  std::vector<ShelfStock> shelves;
  std::array<std::optional<int64_t>, 9> kindPrices{};  // by ItemType
  std::vector<KeptBox> boxes;
  std::array<int, 8> orderBoxes{};  // an order paid for, boxes per laptop row
  float orderSecondsLeft = 0;
  bool open = false;
  std::vector<TableCardKept> tableCards;
  std::vector<std::pair<ItemType, int64_t>> holder;  // packs waiting in the card holder
  int served = 0;
  int objective = 0;
  ShopTally tally;

  bool hasOrder() const;
  bool operator==(const ShopWorld&) const = default;
};

// Version of the shop's tables.
inline constexpr int kShopWorldVersion = 1;

std::vector<engine::StoreTable> ShopWorldTables(const ShopWorld& world);

// What reading the kept shop found.
struct ShopWorldRead {
  bool found = false;  // a shop was kept
  ShopWorld world;
  std::vector<AsideRow> aside;  // rows that could not be read, with why
  std::string savedAt;
};

// Where a kept box may stand: inside the shop's walls.
struct ShopBounds {
  glm::vec3 min{-10, -0.5f, -7};
  glm::vec3 max{10, 3, 7};
};

// Reads the kept shop. `knownCard` says whether the catalogue has a card id.
ShopWorldRead ReadShopWorld(engine::KeyValueStore& store, const ShopBounds& bounds,
                            const std::function<bool(const std::string&)>& knownCard);
// Whether a shop was kept at all (a new shop gets the starter boxes).
bool HasKeptShop(engine::KeyValueStore& store);
// Empties the kept shop (a start over): cash and the collection stay.
void ClearKeptShop(engine::KeyValueStore& store);

// The proof that the kept shop lost or doubled nothing paid for: the cash is
// the sum of the kept cash ledger, the ledger's orders and sales since the
// shop was new are what the shop counts as bought and sold, every item of
// every box bought (and of the starter boxes) is on a shelf, in a box, in the
// card holder, on its way, sold or opened, and no table shows a card the
// collection does not hold. Empty when all holds; else what does not.
std::vector<std::string> CheckKeptShop(engine::KeyValueStore& store, int starterBoxes = 2,
                                       int itemsPerBox = 12);

// "BasicPack" and the rest; None for a name the game does not have.
ItemType ItemTypeFromName(const std::string& name);
int64_t ToCents(Money amount);
// A kept amount past any the game makes is held at the limit.
Money FromCents(int64_t cents);

}  // namespace game
