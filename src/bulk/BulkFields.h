#pragma once

#include "TickedField.h"

#include <vector>

namespace bulk {

// The tick rows of the two bulk dialogs, in the order they are shown. Labels are translated in the
// context "bulk".
const std::vector<TickedField>& preregistrationFields();
const std::vector<TickedField>& groupModificationFields();

} // namespace bulk
