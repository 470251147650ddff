/*
 * Turns moments of play into analytics events, one method for each, all sent through two small
 * helpers: one for a bare event, one for an event with a single integer. The first instance is
 * kept across scenes.
 */
#include "game/shell/GameAnalytics.h"

#include <string_view>

#include "engine/core/Runtime.h"
#include "engine/services/Analytics.h"

namespace game {

namespace {
// Asks for the current runtime without checking that there is one, so events may be logged only
// while a runtime exists.
engine::AnalyticsFacility& Facility() {
  return engine::Runtime::Current().Get<engine::AnalyticsFacility>();
}
void Send(std::string_view event) {
  Facility().LogEvent(event);
}
void Send(std::string_view event, std::string_view param, int64_t value) {
  Facility().LogEvent(event, param, value);
}
}  // namespace

void GameAnalytics::OnCreate() {
  if (!ClaimInstance(this, engine::Duplicate::RemoveObject)) return;
  // Reached only by the instance that won the claim.
  scene().KeepAcrossScenes(object());
}

void GameAnalytics::OnDestroy() {
  ReleaseInstance(this);
}

void GameAnalytics::LogPlayEvent() {
  Send("Play_Button_Pressed");
}
void GameAnalytics::LogModeEvent(int mode) {
  Send("Mode", "Mode_NO", mode);
}
void GameAnalytics::LogDeckOpenEvent() {
  Send("CardDeckOpened");
}
void GameAnalytics::LogDeliveryBoxPickedEvent() {
  Send("PickedDeliveryBox");
}
void GameAnalytics::LogPickCardPackFromRackEvent() {
  Send("CardPackPicked");
}
void GameAnalytics::LogBoxPlacedAtRackEvent() {
  Send("BoxPlaced");
}
void GameAnalytics::LogOpenShopEvent() {
  Send("OpenShop");
}
void GameAnalytics::LogCustomerServedEvent() {
  Send("CustomerServed");
}
void GameAnalytics::LogCardPlacedOnTableEvent() {
  Send("CardOnTable");
}
void GameAnalytics::LogPlayedOnTableEvent() {
  Send("CustomerPlayCards");
}
void GameAnalytics::LogCustomerLeavedWithNoPurchasedEvent() {
  Send("CustomerLeaveEmpty");
}
void GameAnalytics::LogRewardContinueEvent() {
  Send("RewardContinue_Button_Pressed");
}
void GameAnalytics::CharacterSelected(int currentLevel) {
  // These strings are the keys the event is reported under, so even a change of spelling would
  // start a separate event. The number is sent as given, with no range check.
  Send("Charatcer_Select", "CH_NO", currentLevel);
}
void GameAnalytics::LogRestartEvent(int currentLevel) {
  Send("restart_level", "level_number", currentLevel);
}

}  // namespace game
