#pragma once

// Base of rows that take part in a weighted random choice; ratio is the
// row's weight (for skins only a sort key).
class ChooseData {
 public:
  virtual ~ChooseData() = 0;
  float ratio = 0.0f;

 protected:
  ChooseData() = default;
  ChooseData(const ChooseData&) = default;
  ChooseData& operator=(const ChooseData&) = default;
};

inline ChooseData::~ChooseData() = default;
