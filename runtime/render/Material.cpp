/*
 * Stores a surface's look and turns its texture path into a texture on first use, with
 * m_TextureResolved recording that the lookup is done.
 */
#include "runtime/render/Material.h"

#include "runtime/assets/FieldVisitor.h"
#include "runtime/render/Texture.h"

namespace runtime {

void Material::VisitFields(FieldVisitor& v) {
    Asset::VisitFields(v);
    v.Visit("color", m_Color);
    v.Visit("texture", m_TexturePath);
    v.Visit("lit", m_Lit);
    // Newly read fields may name another path, so the next GetTexture looks it up again.
    if (v.IsReading()) m_TextureResolved = false;
}

std::shared_ptr<Texture> Material::GetTexture() {
    if (!m_TextureResolved) {
        // Set before loading, so a failed load is not retried each frame.
        m_TextureResolved = true;
        if (!m_TexturePath.empty()) m_Texture = Texture::Load(m_TexturePath);
    }
    return m_Texture;
}

void Material::SetTexture(std::shared_ptr<Texture> texture) {
    m_Texture = std::move(texture);
    m_TextureResolved = true;
}

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(m_Color, m_Lit);
    copy->m_TexturePath = m_TexturePath;
    copy->m_Texture = m_Texture;
    copy->m_TextureResolved = m_TextureResolved;
    copy->SetName(GetName());
    return copy;
}

}  // namespace runtime
