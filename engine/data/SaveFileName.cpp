#include "engine/data/SaveFileName.h"

#include "engine/exceptions/ArgumentException.h"
#include "engine/exceptions/ArgumentNullException.h"
#include "runtime/assets/LoadError.h"

namespace Engine::Data {

namespace {

std::string Refusal(const std::string& fileName) {
    return "The save file name \"" + fileName +
           "\" is not a plain file name: separators, ':', '.' and '..' are refused so that saves stay in the "
           "data folder.";
}

}  // namespace

bool SaveFileName::IsEmptyOrPlain(const std::string& fileName) {
    // The explicit length 4 keeps the zero character and the ':' after it in the refused set.
    // "a.b" passes; "a/b" and ".." do not.
    return fileName != "." && fileName != ".." &&
           fileName.find_first_of(std::string("/\\\0:", 4)) == std::string::npos;
}

void SaveFileName::Check(const std::string& fileName) {
    if (fileName.empty()) throw Exceptions::ArgumentNullException(kNullMessage);
    if (!IsEmptyOrPlain(fileName)) throw Exceptions::ArgumentException(Refusal(fileName));
}

void SaveFileName::CheckLoaded(const std::string& fileName) {
    if (fileName.empty())
        throw runtime::LoadError(
            "field 'm_FileName': the save file name is empty; a saved field names the file it is "
            "saved in");
    if (!IsEmptyOrPlain(fileName)) throw runtime::LoadError("field 'm_FileName': " + Refusal(fileName));
}

}  // namespace Engine::Data
