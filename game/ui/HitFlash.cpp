/*
 * Swaps the materials of an object's plain and skinned meshes for one shared white one, remembers
 * what each had, and puts them back when a timed tween completes. Nothing is kept between calls:
 * the saved looks live in the tween's callback.
 */
#include "game/ui/HitFlash.h"

#include <memory>
#include <utility>
#include <vector>

#include "runtime/render/Material.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/SkinnedMeshRenderer.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/Tweens.h"

namespace Main::UI {

namespace {
// One instance for the whole program, so comparing pointers tells whether a mesh is flashing.
const std::shared_ptr<runtime::Material>& White() {
    static const auto s_White = std::make_shared<runtime::Material>(glm::vec4(1.f), false);
    return s_White;
}
}  // namespace

void HitFlash::Flash(runtime::GameObject& object, float seconds) {
    // Written as a negation so that NaN is turned away too.
    if (!(seconds > 0.f)) return;
    std::vector<std::pair<runtime::Ref<runtime::MeshRenderer>, std::shared_ptr<runtime::Material>>> looks;
    for (runtime::MeshRenderer* mesh : object.GetComponentsInChildren<runtime::MeshRenderer>()) {
        // A mesh already flashing keeps the look it had before that flash.
        if (mesh->GetMaterial() == White()) continue;
        looks.emplace_back(runtime::Ref<runtime::MeshRenderer>::FromRaw(mesh), mesh->GetMaterial());
        mesh->SetMaterial(White());
    }
    // A skin's own look is its override (none: the model's materials).
    std::vector<std::pair<runtime::Ref<runtime::SkinnedMeshRenderer>, std::shared_ptr<runtime::Material>>> skins;
    for (runtime::SkinnedMeshRenderer* skin : object.GetComponentsInChildren<runtime::SkinnedMeshRenderer>()) {
        if (skin->GetMaterialOverride() == White()) continue;
        skins.emplace_back(runtime::Ref<runtime::SkinnedMeshRenderer>::FromRaw(skin), skin->GetMaterialOverride());
        skin->SetMaterial(White());
    }
    // A second flash does not lengthen the first: called 0.05 s into a 0.1 s flash, it finds only
    // white meshes and leaves, and the first still ends at 0.1 s.
    if (looks.empty() && skins.empty()) return;
    runtime::Tweens::Value(&object, 0.f, 1.f, seconds, nullptr)->OnComplete([looks, skins] {
        // Only a mesh that still exists and is still white is restored, so a material set during
        // the flash stays.
        for (const auto& [mesh, material] : looks)
            if (auto* live = mesh.Get(); live && live->GetMaterial() == White()) live->SetMaterial(material);
        for (const auto& [skin, material] : skins)
            if (auto* live = skin.Get(); live && live->GetMaterialOverride() == White()) live->SetMaterial(material);
    });
}

}  // namespace Main::UI
