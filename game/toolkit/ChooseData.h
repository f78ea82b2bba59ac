#pragma once

// Base of records that take part in a weighted random choice.
struct ChooseData {
  float ratio = 0.0f;  // the record's weight

  virtual ~ChooseData() = 0;

  template <class F>
  static void Fields(F& f) {
    f.Add("ratio", &ChooseData::ratio);
  }

 protected:
  ChooseData() = default;
  ChooseData(const ChooseData&) = default;
  ChooseData& operator=(const ChooseData&) = default;
};

inline ChooseData::~ChooseData() = default;
