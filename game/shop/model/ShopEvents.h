#pragma once
// What the shop's model raises. Plain structs: presentation (the HUD, the
// tutorial, the objective line, audio, analytics, ads, the top bar) listens
// where the shop scene is wired; gameplay components listen where they act.
#include <string>

#include "game/catalogue/ItemType.h"
#include "game/shared/Money.h"

namespace game {

// Stock was paid for on the laptop; its boxes arrive after `seconds`.
struct OrderPlaced {
  Money cost;
  int boxes = 0;
  float seconds = 0;
};

// The order was refused: the cash does not cover it (or another is on its way).
struct OrderRefused {
  Money cost;
  Money cash;
};

// The player asked to skip the delivery's wait (by watching an ad).
struct DeliverySkipAsked {};

// The laptop came up (each time it is enabled), ready to take orders.
struct LaptopReady {};

// The laptop's order menu was opened or closed.
struct LaptopShown {
  bool shown = false;
  bool orderOnItsWay = false;
};

// A box was added to or taken from the cart, or the cart was emptied.
struct CartChanged {
  bool cleared = false;
};

// The order in transit reached the delivery point (`skipped`: by the
// skip-timer reward).
struct OrderDelivered {
  int boxes = 0;
  bool skipped = false;
};

// Every item of a kind now sells at `price`.
struct PriceSet {
  ItemType kind = ItemType::None;
  Money price;
};

// The shop's door was opened or closed.
struct ShopOpened {
  bool open = false;
  bool byToggle = false;  // the player's turn of the sign, not a scene's
};

// A customer found nothing to buy at its rack or table and goes home.
struct NothingToBuy {
  bool atRack = false;
};

// A customer's companion sat down to play cards at a display table.
struct GamePlayedAtTable {};

// A customer found every shelf of a rack empty, and the open shop closed.
struct ShopClosedEmpty {
  std::string rack;
};

// The player sat down at the counter or stood up from it.
struct CounterSeated {
  bool seated = false;
};

// The controls of the counter's seat (or of walking again) are wanted.
struct CounterControls {
  bool seated = false;
  bool holdingBox = false;
};

// An item was put in the bag.
struct ItemBagged {
  int bagged = 0;  // items in the bag now
};

// The last item went into the bag: the bill is the sale, credited at once.
struct SaleBilled {
  Money bill;
  int stockItems = 0;  // items of stock sold
  int cardsSold = 0;   // cards from the display tables sold
};

// The player reached for the card or the cash the customer holds out.
struct PaymentReached {
  bool byCash = false;
};

// The keypad (card) or the register (cash) came up or was put away.
struct PaymentScreen {
  bool byCash = false;
  bool shown = false;
};

// The customer handed over the card or the cash for the bill.
struct PaymentOffered {
  bool byCash = false;
  Money bill;
  Money received;  // the cash handed over (the bill itself for a card)
};

// One key of the card keypad was pressed, or the entry was cleared.
struct PaymentKeyed {
  bool cleared = false;
};

// A bill or coin of change was laid on the counter.
struct ChangeGiven {
  Money piece;
  Money given;  // all the change laid out so far
  Money due;
};

// A payment was refused: the keyed amount or the change was not the right one.
struct PaymentRefused {
  bool byCash = false;
  Money expected;  // the bill (card) or the change due (cash)
};

// The keyed amount or the change was right: the payment is taken.
struct PaymentTaken {
  bool byCash = false;
  Money bill;
};

// The payment was taken and the customer leaves with the bag.
struct CustomerServed {
  bool byCash = false;
  Money bill;
  int served = 0;      // customers served in all the shop's runs
  int servedHere = 0;  // served since this shop was opened
};

}  // namespace game
