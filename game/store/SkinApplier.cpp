/*
 * Recolours the player's body to match the product selected in the skin store. Start finds the
 * store, subscribes a small listener and applies the current selection; later store updates reach
 * ApplySelected through that listener. ApplySelected resolves the product and the player, then
 * hands the body and look to Apply, which handles separate part meshes and skinned meshes in
 * different ways. Materials and palettes are copied before painting, so others that share them
 * keep their colours.
 */
#include "game/store/SkinApplier.h"

#include <algorithm>
#include <string>

#include "engine/di/DIContainer.h"
#include "engine/store/IProductUpdated.h"
#include "engine/store/IStore.h"
#include "engine/store/Store.h"
#include "game/gameplay/Player.h"
#include "game/store/ProductSO.h"
#include "game/store/SkinLook.h"
#include "runtime/render/Material.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/SkinnedMeshRenderer.h"
#include "runtime/render/Texture.h"
#include "runtime/scene/GameObject.h"

namespace Main::Store {

// Holds a plain reference to its owner, so it must be unsubscribed before the owner goes away;
// OnDestroy does that.
struct SkinApplier::Listener : Engine::IProductUpdated {
    explicit Listener(SkinApplier& owner) : owner(owner) {}
    void OnProductUpdated(Engine::StoreUpdateInfo) override { owner.ApplySelected(); }
    SkinApplier& owner;
};

namespace {

bool StartsWith(const std::string& text, const char* prefix) {
    // Searching backwards from position 0 can match only at the start of the text, so the rest of
    // a long name is not scanned.
    return text.rfind(prefix, 0) == 0;
}

// The part a renderer belongs to, from the name of the bone it hangs under.
const glm::vec4* PartColour(const runtime::GameObject& renderer, const SkinLook& look) {
    // Starts at the renderer itself and climbs, so the nearest matching name wins: a mesh under
    // "Head" takes the head colour even though "Torso" may be further up.
    for (const runtime::GameObject* at = &renderer; at != nullptr; at = at->GetParent()) {
        const std::string& name = at->GetName();
        if (name == "Head") return &look.head;
        if (name == "Torso" || name == "Hips") return &look.body;
        if (StartsWith(name, "UpperArm") || StartsWith(name, "LowerArm")) return &look.arms;
        if (StartsWith(name, "UpperLeg") || StartsWith(name, "LowerLeg")) return &look.legs;
    }
    // Null tells Apply to leave this renderer's material as it is.
    return nullptr;
}

}  // namespace

void SkinApplier::Start() {
    // When several live skin stores are registered, the last one in container order is kept.
    for (const auto& entry : Engine::DI::DIContainer::ToArray<Engine::IStore>())
        if (auto store = std::dynamic_pointer_cast<Engine::Store>(entry.Lock());
            store && store->type() == Engine::StoreType::Skin)
            m_Store = store;
    if (!m_Store) return;
    m_Listener = std::make_shared<Listener>(*this);
    m_Store->OnProductUpdated().Subscribe(m_Listener);
    ApplySelected();
}

void SkinApplier::OnDestroy() {
    if (m_Store && m_Listener) m_Store->OnProductUpdated().Unsubscribe(m_Listener);
}

bool SkinApplier::ApplySelected() {
    if (!m_Store) return false;
    const int selected = m_Store->GetIDSelectedProduct();
    // Rejects a negative id or one past the end before it is used as an index.
    if (selected < 0 || selected >= m_Store->GetTotalProducts()) return false;
    auto product = std::dynamic_pointer_cast<ProductSO>(m_Store->GetProduct(selected));
    auto player = Engine::DI::DIContainer::AsSingle<Player>();
    if (!product || !player) return false;
    Apply(player->GetGameObject(), product->look);
    return true;
}

// Can be called again for each new skin: every call replaces the colours set by the one before.
void SkinApplier::Apply(runtime::GameObject& body, const SkinLook& look) {
    for (runtime::MeshRenderer* renderer : body.GetComponentsInChildren<runtime::MeshRenderer>(true)) {
        const glm::vec4* colour = PartColour(renderer->GetGameObject(), look);
        if (colour == nullptr) continue;
        // A material of its own, so that renderers sharing one are not repainted together.
        const auto& current = renderer->GetMaterial();
        auto material = current ? current->Clone() : std::make_shared<runtime::Material>();
        material->SetColor(*colour);
        renderer->SetMaterial(std::move(material));
    }
    // A skinned body is coloured by a palette texture whose first four texels are the look's
    // head, body, arms and legs (the layout of tools/art/humanoid.py): a copy is repainted.
    for (runtime::SkinnedMeshRenderer* skin : body.GetComponentsInChildren<runtime::SkinnedMeshRenderer>(true)) {
        if (skin->PartCount() == 0) continue;
        // Clears the material set by an earlier call before slot 0 is read, so the repaint does
        // not start from the previous skin's copy.
        skin->SetMaterial(nullptr);
        const auto& own = skin->GetMaterial(0);
        std::shared_ptr<runtime::Texture> palette = own ? own->GetTexture() : nullptr;
        // The loop below writes the first 16 bytes, so it needs at least four texels with four
        // channels each.
        if (!palette || palette->IsAlphaOnly() || palette->Width() * palette->Height() < 4) continue;
        std::vector<uint8_t> pixels = palette->Pixels();
        const glm::vec4* colours[] = {&look.head, &look.body, &look.arms, &look.legs};
        // Clamping keeps the byte conversion in range and adding 0.5 rounds to nearest. The
        // default body colour (0.2, 0.45, 0.95, 1) becomes 51, 115, 242, 255 in bytes 4 to 7.
        for (size_t texel = 0; texel < 4; ++texel)
            for (int c = 0; c < 4; ++c)
                pixels[texel * 4 + size_t(c)] = uint8_t(std::clamp((*colours[texel])[c], 0.f, 1.f) * 255.f + 0.5f);
        auto material = own->Clone();
        material->SetTexture(std::make_shared<runtime::Texture>(palette->Width(), palette->Height(), std::move(pixels)));
        skin->SetMaterial(std::move(material));
    }
}

}  // namespace Main::Store
