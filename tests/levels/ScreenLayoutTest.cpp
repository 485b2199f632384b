/*
 * Drives the game into five screens at six window shapes and checks the rectangles of what is
 * shown. Each combination gets a fresh data folder and session, and a script taps its way to the
 * screen. Shown then gathers the boxes, once for everything drawn to test the edges and once for
 * the buttons alone to test them in pairs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/app/Application.h"
#include "runtime/app/Engine.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/RectTransform.h"
#include "tests/levels/LevelSession.h"
#include "tests/support/TestEngine.h"

namespace levels_test {
namespace {

struct Box {
    std::string name;
    glm::vec2 a, b;
};

// In each box a is the low corner and b the high one. With buttonsOnly a graphic counts only if
// its own object has a Button, so a label on a child object is not held against its button.
std::vector<Box> Shown(runtime::Engine& engine, bool buttonsOnly) {
    std::vector<Box> boxes;
    for (runtime::Graphic* graphic : engine.FindObjectsOfType<runtime::Graphic>()) {
        runtime::RectTransform* rect = graphic->GetRectTransform();
        if (!graphic->IsActiveAndEnabled() || rect == nullptr) continue;
        if (buttonsOnly && graphic->GetGameObject().GetComponent<runtime::Button>() == nullptr) continue;
        Box box{graphic->GetGameObject().GetName(), {}, {}};
        rect->GetScreenRect(box.a, box.b);
        boxes.push_back(box);
    }
    return boxes;
}

// Every screen of the game on phones from 9:16 to 21:9, tablets and a landscape desktop window:
// nothing drawn reaches past the screen's edges, and outside the panels that cover the screen
// (settings, store) no two buttons share a pixel.
TEST(ScreenLayout, ScreensFitEveryShape) {
    const std::vector<std::pair<std::string, std::string>> screens{
        {"menu", ""},
        {"settings", "0.5 tap-ui SettingsButton\n"},
        {"store", "0.5 tap-ui StoreButton\n"},
        {"play", "0.5 tap-ui StartButton\n"},
        {"win", SourceText("tests/levels/level_0.win")},
    };
    for (const char* shape : {"1080x1920", "1080x2400", "1080x2520", "1536x2048", "1200x1600", "1000x600"}) {
        for (const auto& [screen, script] : screens) {
            testing_support::TempDir data;
            LevelSession session(data.Path(), 0, shape);
            session.UseScript(script.empty() ? "# nothing\n" : script, screen);
            session.Begin();
            // The other scripts tap no later than 0.5 s, which leaves a second to settle; the win
            // needs the level played and its panel up.
            session.RunUntil(screen == "win" ? 11.0 : 1.5);
            const std::string where = std::string(shape) + " " + screen;
            // Without NextButton the checks would measure some other screen and could pass for the
            // wrong reason.
            ASSERT_TRUE(screen != "win" || session.Get().FindGameObject("NextButton")) << where;
            const float w = float(runtime::Screen::Width()), h = float(runtime::Screen::Height());
            for (const Box& box : Shown(session.Get(), false))
                EXPECT_TRUE(box.a.x >= -1.f && box.a.y >= -1.f && box.b.x <= w + 1.f && box.b.y <= h + 1.f)
                    << where << ": " << box.name << " reaches past the screen";
            if (screen == "settings" || screen == "store") continue;
            std::vector<Box> buttons = Shown(session.Get(), true);
            for (size_t i = 0; i < buttons.size(); ++i)
                for (size_t j = i + 1; j < buttons.size(); ++j) {
                    const Box& p = buttons[i];
                    const Box& q = buttons[j];
                    // The comparisons are strict, so buttons that merely touch pass: with x ranges
                    // 0 to 100 and 100 to 200, 100 < 100 is false.
                    bool overlap = p.a.x < q.b.x && q.a.x < p.b.x && p.a.y < q.b.y && q.a.y < p.b.y;
                    EXPECT_FALSE(overlap) << where << ": " << p.name << " and " << q.name << " overlap";
                }
        }
    }
}

}  // namespace
}  // namespace levels_test
