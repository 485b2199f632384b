#pragma once

#include "apps/events/EventDictionary.h"
#include "apps/events/Text.h"

namespace apps {

// A text as an event value: null when absent.
EventValue TextValue(const Text& text);

}  // namespace apps
