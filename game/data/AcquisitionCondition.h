#pragma once

// How a skin is had.
enum class AcquisitionCondition : int {
  Default = 1,        // given; skin 1 is owned by every record
  Stage = 2,          // earned by clearing stages
  NotAvailable = 99,  // cannot be had
};

enum class AvatarCategory : int {
  None = 0,
  Avatar = 1,
};
