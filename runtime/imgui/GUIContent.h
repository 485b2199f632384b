#pragma once

#include <string>

namespace runtime {

// What an immediate-mode GUI element shows: its caption.
struct GUIContent {
    std::string text;
};

}  // namespace runtime
