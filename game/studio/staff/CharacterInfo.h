#pragma once
// Staff records: authored, read-only at run time. CharacterInfo is the common
// part; the four kinds add their own line and are what the catalogue holds.
#include <memory>
#include <string>

#include "game/studio/staff/IStaffInfo.h"

namespace game {

class CharacterInfo {
 public:
  virtual ~CharacterInfo() = default;
  std::string characterName;
  int experience = 0;
  float cash = 0;
  int numberOfHits = 0;
  int numberOfFlops = 0;
  // Display text, free to differ from the list the record sits in.
  std::string StaffType;
};

// The shared part of the four kinds' IStaffInfo; Uniqueness is each kind's own.
class StaffInfoRecord : public CharacterInfo, public IStaffInfo {
 public:
  std::string Name() const override { return characterName; }
  int Experience() const override { return experience; }
  float Cash() const override { return cash; }
  int NumberOfHits() const override { return numberOfHits; }
  int NumberOfFlops() const override { return numberOfFlops; }
  std::string Type() const override { return StaffType; }
};

class ActorInfo : public StaffInfoRecord {
 public:
  std::string popularity;
  std::string Uniqueness() const override { return popularity; }
};

class DirectorInfo : public StaffInfoRecord {
 public:
  std::string awardsWon;
  std::string Uniqueness() const override { return awardsWon; }
};

class WriterInfo : public StaffInfoRecord {
 public:
  std::string scriptsWritten;
  std::string Uniqueness() const override { return scriptsWritten; }
};

class ProductionTeamInfo : public StaffInfoRecord {
 public:
  std::string expertise;
  std::string Uniqueness() const override { return expertise; }
};

// Records are shared by reference between the catalogue and the candidates.
using StaffRecord = std::shared_ptr<const CharacterInfo>;

}  // namespace game
