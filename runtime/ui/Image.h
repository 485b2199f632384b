#pragma once

#include <memory>
#include <string>

#include "runtime/ui/Graphic.h"

namespace runtime {

class Texture;

// A coloured rectangle, optionally textured with a sprite, that can be filled horizontally.
class Image : public Graphic {
public:
    // Simple draws the whole rectangle; Filled draws the fill amount of it.
    enum class Type { Simple = 0, Filled = 3 };
    // Where a horizontal fill starts.
    enum class FillOrigin { Left = 0, Right = 1 };

    void VisitFields(FieldVisitor& v) override;
    void Populate(DrawList2D& list) override;

    Type GetType() const { return _type; }
    void SetType(Type type) { _type = type; }
    float FillAmount() const { return _fillAmount; }
    // Sets the filled fraction, clamped to [0, 1].
    void SetFillAmount(float amount);
    // The sprite image, loaded from the sprite path on first use; null for a plain colour.
    std::shared_ptr<Texture> GetSprite();
    void SetSprite(std::shared_ptr<Texture> sprite);

private:
    std::string _sprite;
    Type _type = Type::Simple;
    float _fillAmount = 1.f;
    FillOrigin _fillOrigin = FillOrigin::Left;
    std::shared_ptr<Texture> m_Sprite;
    bool m_SpriteResolved = false;
};

}  // namespace runtime
