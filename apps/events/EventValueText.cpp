/*
 * Maps an optional text to the variant's text or null alternative.
 */
#include "apps/events/EventValueText.h"

namespace apps {

EventValue TextValue(const Text& text) {
    return text ? EventValue(*text) : EventValue(nullptr);
}

}  // namespace apps
