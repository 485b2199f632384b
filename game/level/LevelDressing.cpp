#include "game/level/LevelDressing.h"

#include <cmath>
#include <string>
#include <vector>

#include "runtime/app/Engine.h"
#include "runtime/assets/Assets.h"
#include "runtime/log/Log.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/render/Material.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/Model.h"
#include "runtime/render/Renderer.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Random.h"

namespace Main::Level {

namespace {

// The prop meshes of each theme (models/Props.glb), named after the ground's material.
std::vector<std::string> ThemeProps(const std::string& ground) {
    if (ground.find("Dunes") != std::string::npos) return {"Dune", "Cactus", "Rock"};
    if (ground.find("Frost") != std::string::npos) return {"Pine", "Snow", "Rock"};
    if (ground.find("Dusk") != std::string::npos) return {"Lantern", "Pine", "Fence"};
    return {"Tree", "Rock", "Fence"};
}

}  // namespace

void LevelDressing::Start() {
    runtime::Engine* engine = runtime::Engine::Current();
    if (engine == nullptr || engine->GetSubsystem<runtime::Renderer>() == nullptr) return;
    runtime::GameObject* ground = GetGameObject().FindChild("Ground");
    auto* field = ground ? ground->GetComponent<runtime::BoxCollider>() : nullptr;
    if (field == nullptr) return;
    std::shared_ptr<runtime::Model> props;
    try {
        props = runtime::Assets::Load<runtime::Model>("models/Props.glb");
    } catch (const runtime::LoadError& error) {
        runtime::Log::Error(std::string("LevelDressing: ") + error.what());
        return;
    }
    std::string theme;
    if (runtime::GameObject* visual = ground->FindChild("Visual"))
        if (auto* look = visual->GetComponent<runtime::MeshRenderer>(); look && look->GetMaterial())
            theme = look->GetMaterial()->GetPath();
    std::vector<const runtime::Model::MeshEntry*> kinds;
    for (const std::string& name : ThemeProps(theme))
        if (const runtime::Model::MeshEntry* entry = props->FindMesh(name); entry && !entry->parts.empty()) kinds.push_back(entry);
    if (kinds.empty()) return;

    const glm::vec3 centre = ground->GetTransform().TransformPoint(field->GetCenter());
    const glm::vec3 half = field->GetSize() * 0.5f * ground->GetTransform().GetLossyScale();
    const float top = centre.y + half.y;
    // The same scatter on every load of a level, whatever the run's seed.
    uint64_t state = 1469598103934665603ull;  // FNV-1a of the level's name: the same on every platform
    for (unsigned char c : GetGameObject().GetName()) state = (state ^ c) * 1099511628211ull;
    auto next = [&state] { return runtime::Random::NextUnit(state); };
    auto dressing = runtime::GameObject::Create("Dressing");
    dressing->SetParent(&GetGameObject(), false);
    auto place = [&](glm::vec3 at) {
        const runtime::Model::MeshEntry& kind = *kinds[size_t(next() * float(kinds.size())) % kinds.size()];
        auto prop = runtime::GameObject::Create(kind.name);
        prop->SetParent(dressing.get(), false);
        prop->GetTransform().SetPosition({at.x, top, at.z});
        prop->GetTransform().SetRotation(glm::angleAxis(next() * 6.2831853f, glm::vec3(0.f, 1.f, 0.f)));
        prop->GetTransform().SetLocalScale(glm::vec3(0.8f + 0.5f * next()));
        auto renderer = prop->AddComponent<runtime::MeshRenderer>();
        renderer->SetMesh(kind.parts[0].mesh);
        renderer->SetMaterial(kind.parts[0].material);
        // Off the field, their shadows would only widen the shadow map's reach.
        renderer->SetCastShadows(false);
    };
    // Beside the field, from a little before its near end to past its far end, 1.5 to 5 m out.
    for (float z = centre.z - half.z; z <= centre.z + half.z + 4.f; z += 2.4f + next()) {
        place({centre.x - half.x - 1.5f - 3.5f * next(), 0.f, z});
        place({centre.x + half.x + 1.5f + 3.5f * next(), 0.f, z});
    }
    // Beyond the far end, across.
    for (float x = centre.x - half.x - 4.f; x <= centre.x + half.x + 4.f; x += 2.6f + next())
        place({x, 0.f, centre.z + half.z + 1.5f + 3.f * next()});
}

}  // namespace Main::Level
