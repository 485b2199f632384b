/*
 * Builds purchase records; the short form fills in the fields it lacks and delegates to the full
 * one.
 */
#include "apps/events/InAppInfo.h"

namespace apps {

// The fillers are real texts, not absent values, so a sink testing for a missing receipt finds one
// present.
InAppInfo::InAppInfo(Text inAppID, Text currency, double price, Text inAppType)
    : InAppInfo(std::move(inAppID), std::move(currency), "1", price, std::move(inAppType), "Null", "Null") {}

InAppInfo::InAppInfo(Text inAppID, Text currency, Text quantity, double price, Text inAppType, Text receipt,
                     Text signatureAndTransactionID)
    : InAppID(std::move(inAppID)),
      Currency(std::move(currency)),
      Quantity(std::move(quantity)),
      Price(price),
      InAppType(std::move(inAppType)),
      Receipt(std::move(receipt)),
      SignatureAndTransactionID(std::move(signatureAndTransactionID)) {}

}  // namespace apps
