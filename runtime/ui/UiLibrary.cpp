/*
 * Ties ten interface component types to the names by which the shared type registry knows them.
 * The compiler does not check a string against its class, so renaming a class leaves its key
 * unchanged, and changing a string breaks any lookup that still uses the former name.
 */
#include "runtime/ui/UiLibrary.h"

#include "runtime/assets/TypeRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/GraphicRaycaster.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/LayoutGroup.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Text.h"

namespace runtime {

void RegisterUiLibrary() {
    TypeRegistry& registry = TypeRegistry::Get();
    registry.Register<Canvas>("Canvas");
    registry.Register<RectTransform>("RectTransform");
    registry.Register<CanvasGroup>("CanvasGroup");
    registry.Register<Image>("Image");
    registry.Register<Text>("Text");
    registry.Register<Button>("Button");
    registry.Register<GraphicRaycaster>("GraphicRaycaster");
    registry.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    registry.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    registry.Register<GridLayoutGroup>("GridLayoutGroup");
}

}  // namespace runtime
