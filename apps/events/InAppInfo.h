#pragma once

#include "apps/events/Text.h"

namespace apps {

// One purchase, as the sinks receive it (by value).
class InAppInfo {
public:
    // A purchase of one item without receipt: quantity "1", receipt and signature the text "Null".
    InAppInfo(Text inAppID, Text currency, double price, Text inAppType);
    // A purchase with every field given; quantity comes before price.
    InAppInfo(Text inAppID, Text currency, Text quantity, double price, Text inAppType, Text receipt,
              Text signatureAndTransactionID);

    Text InAppID;
    Text Currency;
    Text Quantity;
    double Price;
    Text InAppType;
    Text Receipt;
    Text SignatureAndTransactionID;
};

}  // namespace apps
