#pragma once

#include <string>

namespace Engine {

class SenserInfo;

// Preparation of switch assets: gives them a fresh saved field, on by default.
class SenserExtension {
public:
    // isEnable <- ("isEnable", fileName, 1, auto-save on).
    static void ResetSenserData(SenserInfo& senserInfo, const std::string& fileName);
};

}  // namespace Engine
