#pragma once

#include <memory>
#include <string>

namespace runtime {

class Model;

// Reads glTF 2.0 files (binary .glb, or .gltf text with its buffers beside it in the assets) into
// models. The one place that knows the glTF library.
class GltfImport {
public:
    // The model in a file's bytes; throws LoadError naming the file and what is wrong with it.
    // Buffers and images named by URI are read through the asset source, relative to the file.
    static std::shared_ptr<Model> Read(const std::string& path, const std::string& bytes);
    // Lets the assets read ".glb" and ".gltf" files as models.
    static void RegisterFileTypes();
};

}  // namespace runtime
