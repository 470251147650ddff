#pragma once
// How the hire panel reads a staff record.
#include <string>

namespace game {

class IStaffInfo {
 public:
  virtual ~IStaffInfo() = default;
  virtual std::string Name() const = 0;
  virtual int Experience() const = 0;
  virtual float Cash() const = 0;
  virtual int NumberOfHits() const = 0;
  virtual int NumberOfFlops() const = 0;
  // The line only this kind of record has.
  virtual std::string Uniqueness() const = 0;
  // The kind as the record itself spells it.
  virtual std::string Type() const = 0;
};

}  // namespace game
