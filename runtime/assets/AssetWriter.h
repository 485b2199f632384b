#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "runtime/assets/JsonWriter.h"

namespace runtime {

class Asset;

// Writes assets back to their files through the same field registration that loads them: fields in
// the order they are registered, in the project's JSON text form. A data asset states every field
// (it is a settings file people read); components in templates state only what differs from a fresh
// component (see TemplateDocument). Loading a file written this way and writing it again gives the
// same bytes.
class AssetWriter {
public:
    // The fields of an object that differ from those of a fresh object of its type.
    static nlohmann::ordered_json Fields(Serializable& object, const OrderedJsonWriter::RefNamer& namer = nullptr);
    // A data asset in its file form: {"type": name, every field...}.
    static nlohmann::ordered_json Describe(Asset& asset);
    // The file text of a data asset.
    static std::string Text(Asset& asset);
    // The text the writer gives an asset file: a template read from its file, or the loaded data
    // asset at that path. Throws LoadError when the file is refused.
    static std::string FileText(const std::string& path);
    // Replaces a file below the assets folder whole: the text goes to a temporary file that is
    // flushed and renamed over it. False with the reason when it cannot be written (packed assets,
    // a path leaving the folder, a failing disk).
    static bool WriteFile(const std::string& relativePath, const std::string& text, std::string& error);
};

}  // namespace runtime
