/*
 * Draws an image as a single quad, cropped for a partial fill and coloured by its colour times the
 * tint.
 */
#include "runtime/ui/Image.h"

#include <algorithm>

#include "runtime/assets/FieldVisitor.h"
#include "runtime/render/DrawList2D.h"
#include "runtime/render/Texture.h"
#include "runtime/ui/RectTransform.h"

namespace runtime {

void Image::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v.Visit("sprite", _sprite);
    v.Visit("imageType", _type);
    v.Visit("fillAmount", _fillAmount);
    v.Visit("fillOrigin", _fillOrigin);
    // The path may have changed, so the next GetSprite must resolve it again; values read from
    // data bypass SetFillAmount and need their own clamp.
    if (v.IsReading()) {
        m_SpriteResolved = false;
        _fillAmount = std::clamp(_fillAmount, 0.f, 1.f);
    }
}

void Image::SetFillAmount(float amount) { _fillAmount = std::clamp(amount, 0.f, 1.f); }

std::shared_ptr<Texture> Image::GetSprite() {
    if (!m_SpriteResolved) {
        // Set before loading, so a failed load is not repeated on each draw.
        m_SpriteResolved = true;
        if (!_sprite.empty()) m_Sprite = Texture::Load(_sprite);
    }
    return m_Sprite;
}

void Image::SetSprite(std::shared_ptr<Texture> sprite) {
    m_Sprite = std::move(sprite);
    m_SpriteResolved = true;
}

void Image::Populate(DrawList2D& list) {
    RectTransform* rect = GetRectTransform();
    if (!rect) return;
    glm::vec2 a, b;
    rect->GetScreenRect(a, b);
    glm::vec2 uvMin(0.f), uvMax(1.f);
    // The texture is cropped with the quad, not squeezed: a 200 pixel image filled 0.25 from the
    // right draws its last 50 pixels with u from 0.75 to 1.
    if (_type == Type::Filled) {
        if (_fillAmount <= 0.f) return;
        float width = (b.x - a.x) * _fillAmount;
        if (_fillOrigin == FillOrigin::Left) {
            b.x = a.x + width;
            uvMax.x = _fillAmount;
        } else {
            a.x = b.x - width;
            uvMin.x = 1.f - _fillAmount;
        }
    }
    list.AddQuad(a, b, uvMin, uvMax, _color * GetTint(), GetSprite());
}

}  // namespace runtime
