/*
 * Replaces a switch asset's saved field as a whole, discarding the key it held before.
 */
#include "engine/senser/SenserExtension.h"

#include "engine/senser/SenserInfo.h"

namespace Engine {

void SenserExtension::ResetSenserData(SenserInfo& senserInfo, const std::string& fileName) {
    senserInfo.isEnable = Data::FieldKey<int>("isEnable", fileName, 1, true);
}

}  // namespace Engine
