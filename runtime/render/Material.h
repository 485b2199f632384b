#pragma once

#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "runtime/assets/Asset.h"

namespace runtime {

class Texture;

// How a surface looks: a colour, an optional texture (multiplied) and whether lights shade it.
class Material : public Asset {
public:
    Material() = default;
    // A material of a colour.
    explicit Material(glm::vec4 color, bool lit = true) : m_Color(color), m_Lit(lit) {}
    void VisitFields(FieldVisitor& v) override;

    const glm::vec4& GetColor() const { return m_Color; }
    void SetColor(const glm::vec4& color) { m_Color = color; }
    bool IsLit() const { return m_Lit; }
    void SetLit(bool lit) { m_Lit = lit; }
    // The texture, loaded from the texture path on first use; null when there is none.
    std::shared_ptr<Texture> GetTexture();
    // Sets the texture directly (generated images).
    void SetTexture(std::shared_ptr<Texture> texture);
    // A copy with the same values (per-renderer instances).
    std::shared_ptr<Material> Clone() const;

private:
    glm::vec4 m_Color{1.f};
    std::string m_TexturePath;
    bool m_Lit = true;
    std::shared_ptr<Texture> m_Texture;
    bool m_TextureResolved = false;
};

}  // namespace runtime
