// Model files (glTF 2.0, binary or text): any bytes are either read into a model or refused with
// a LoadError; whatever is read has indices, joints and clip keys that the renderer and the
// animator can use without reading past their arrays.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime/assets/LoadError.h"
#include "runtime/render/GltfImport.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/Model.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::shared_ptr<runtime::Model> model;
    try {
        model = runtime::GltfImport::Read("models/Fuzz.glb", fuzz_support::Text(data, size));
    } catch (const runtime::LoadError&) {
        return 0;
    }
    for (const auto& entry : model->meshes)
        for (const auto& part : entry.parts) {
            const runtime::Mesh& mesh = *part.mesh;
            for (uint32_t index : mesh.indices)
                if (index >= mesh.positions.size()) std::abort();
        }
    for (size_t n = 0; n < model->nodes.size(); ++n) {
        const auto& node = model->nodes[n];
        if (node.skin < 0 || node.mesh < 0) continue;
        const size_t joints = model->skins[size_t(node.skin)].joints.size();
        for (const auto& part : model->meshes[size_t(node.mesh)].parts)
            for (const auto& j : part.mesh->joints)
                if (j.x >= joints || j.y >= joints || j.z >= joints || j.w >= joints) std::abort();
        (void)model->NodePath(int(n));
    }
    for (runtime::AnimationClip clip : model->clips) clip.Prepare();
    return 0;
}
