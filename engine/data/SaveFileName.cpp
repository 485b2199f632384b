#include "engine/data/SaveFileName.h"

#include "engine/exceptions/ArgumentException.h"
#include "engine/exceptions/ArgumentNullException.h"

namespace Engine::Data {

void SaveFileName::Check(const std::string& fileName) {
    if (fileName.empty()) throw Exceptions::ArgumentNullException(kNullMessage);
    bool leaves = fileName == "." || fileName == ".." ||
                  fileName.find_first_of(std::string("/\\\0:", 4)) != std::string::npos;
    if (leaves)
        throw Exceptions::ArgumentException("The save file name \"" + fileName +
                                            "\" is not a plain file name: separators, ':', '.' and '..' "
                                            "are refused so that saves stay in the data folder.");
}

}  // namespace Engine::Data
