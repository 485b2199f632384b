#pragma once

#include <string>

#include "apps/simulator/GUIView.h"
#include "runtime/imgui/GUIStyle.h"

namespace apps {

// A text drawn centred in its rectangle with the skin label's font size.
class GUIText : public GUIView {
public:
    // Stores caption and rectangle and makes a style centred both ways.
    void Initialize(const runtime::GUIContent& content, const runtime::ScreenRect& rect) override;
    // The same, and stores the text.
    virtual void Initialize(const runtime::GUIContent& content, const runtime::ScreenRect& rect,
                            const std::string& text);
    // Replaces the text.
    void SetText(const std::string& text) { _text = text; }
    // The text shown.
    const std::string& text() const { return _text; }
    // The style the text is drawn with.
    const runtime::GUIStyle& style() const { return _style; }
    void Draw() override;
    // Adds the text shown.
    void VisitFields(runtime::FieldVisitor& visitor) override;

protected:
    std::string _text;
    runtime::GUIStyle _style;
};

}  // namespace apps
