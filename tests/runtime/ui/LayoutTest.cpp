/*
 * Compares interface geometry with numbers worked out by hand: canvas scale, anchored rects,
 * layout groups, text lines and partly filled images. Each test builds its own small canvas and
 * loads it into an engine before measuring. Canvas units count y upwards from the bottom while
 * screen pixels count down from the top, so expected values flip between the two. The screen size
 * is static and shared, so the tests that move away from 1080 x 1920 set it back at their end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/render/DrawList2D.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/Font.h"
#include "runtime/ui/LayoutGroup.h"
#include "runtime/ui/Text.h"
#include "tests/runtime/ui/UiFixture.h"
#include "tests/support/TestEngine.h"

using namespace runtime;

namespace {

TEST(CanvasTest, ScalesReferenceUnitsToTheScreen) {
    struct Case {
        int width, height;
        float match, scale;
        Canvas::ScreenMatchMode mode = Canvas::ScreenMatchMode::MatchWidthOrHeight;
    };
    using Mode = Canvas::ScreenMatchMode;
    // The reference area is 1080 x 1920. For 1080 x 2400 the ratios are 1 by width and 1.25 by
    // height, and match 0.5 gives their geometric mean, about 1.118, not 1.125. Expand and Shrink
    // ignore match: 1000 x 600 has ratios 0.926 and 0.3125, of which Shrink takes the larger.
    const Case cases[] = {
        {1080, 1920, 0.5f, 1.f},
        {540, 960, 0.5f, 0.5f},
        {1080, 2400, 0.f, 1.f},
        {1080, 2400, 1.f, 1.25f},
        {1080, 2400, 0.5f, std::sqrt(1.25f)},
        // Expand keeps the whole reference area on screen: the smaller of the two ratios.
        {1080, 2400, 0.5f, 1.f, Mode::Expand},
        {1536, 2048, 0.5f, 2048.f / 1920.f, Mode::Expand},
        {1000, 600, 0.5f, 600.f / 1920.f, Mode::Expand},
        {1000, 600, 0.5f, 1000.f / 1080.f, Mode::Shrink},
    };
    testing_support::TestEngine engine;
    auto canvasObject = ui_test::MakeCanvas();
    engine.Load({canvasObject});
    Canvas* canvas = canvasObject->GetComponent<Canvas>();
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        canvas->SetMatchWidthOrHeight(c.match);
        canvas->SetScreenMatchMode(c.mode);
        // No frame runs between the change and this check, so the factor must follow new settings
        // at once.
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f) << c.width << "x" << c.height << " match " << c.match;
    }
    Screen::SetSize(1080, 1920);
}

TEST(RectTransformTest, AnchorsPivotSizeOffsetPlace) {
    testing_support::TestEngine engine;
    Screen::SetSize(540, 960);  // scale 0.5: canvas is 1080 x 1920 units
    auto canvas = ui_test::MakeCanvas();
    auto panel = runtime::GameObject::Create("Panel");
    auto rect = panel->AddComponent<RectTransform>();
    rect->anchorMin = {0.f, 0.f};
    rect->anchorMax = {1.f, 0.5f};  // the lower half, stretched
    // On a stretched axis the size is added to the span of the anchors: 1080 - 100 = 980 units
    // wide.
    rect->sizeDelta = {-100.f, 0.f};
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = {10.f, 20.f};
    panel->SetParent(canvas.get(), false);
    auto child = runtime::GameObject::Create("Child");
    auto childRect = child->AddComponent<RectTransform>();
    childRect->anchorMin = childRect->anchorMax = {1.f, 1.f};  // top right corner of the panel
    childRect->pivot = {1.f, 1.f};
    childRect->sizeDelta = {200.f, 100.f};
    child->SetParent(panel.get(), false);
    engine.Load({canvas});

    // The anchors span x 0 to 1080 and y 0 to 960. Their centre (540, 480) moves by (10, 20) to
    // (550, 500), and half the size, 490 by 480, to each side gives 60 to 1040 and 20 to 980.
    UiRect r = rect->GetRect();
    EXPECT_FLOAT_EQ(r.min.x, 60.f);
    EXPECT_FLOAT_EQ(r.max.x, 1040.f);
    EXPECT_FLOAT_EQ(r.min.y, 20.f);
    EXPECT_FLOAT_EQ(r.max.y, 980.f);
    UiRect c = childRect->GetRect();
    EXPECT_FLOAT_EQ(c.max.x, 1040.f);
    EXPECT_FLOAT_EQ(c.max.y, 980.f);
    EXPECT_FLOAT_EQ(c.min.x, 840.f);
    glm::vec2 topLeft, bottomRight;
    // At scale 0.5 the left edge 840 becomes 420, the top 980 becomes 490 and the bottom 880
    // becomes 440, before y is flipped within the 960 pixels.
    childRect->GetScreenRect(topLeft, bottomRight);
    EXPECT_FLOAT_EQ(topLeft.x, 420.f);
    EXPECT_FLOAT_EQ(topLeft.y, 960.f - 490.f);  // y flips: screen origin is the top left
    EXPECT_FLOAT_EQ(bottomRight.y, 960.f - 440.f);
    // Offsets move one corner and keep the other.
    childRect->SetOffsetMin({-300.f, -150.f});
    // Offsets count from the anchor, here the panel corner (1040, 980), so the lower corner lands
    // at (740, 830).
    UiRect moved = childRect->GetRect();
    EXPECT_FLOAT_EQ(moved.min.x, 740.f);
    EXPECT_FLOAT_EQ(moved.min.y, 830.f);
    EXPECT_FLOAT_EQ(moved.max.x, 1040.f);
    EXPECT_FLOAT_EQ(moved.max.y, 980.f);
    childRect->SetOffsetMax({-40.f, 0.f});
    EXPECT_FLOAT_EQ(childRect->GetRect().max.x, 1000.f);
    EXPECT_FLOAT_EQ(childRect->GetRect().min.x, 740.f);
    // Moving the upper corner changes both size and position, yet the lower offset must read back
    // exactly as it was set.
    EXPECT_EQ(childRect->OffsetMin(), glm::vec2(-300.f, -150.f));
    Screen::SetSize(1080, 1920);
}

TEST(LayoutGroupTest, VerticalAndGridPlaceActiveChildren) {
    testing_support::TestEngine engine;
    auto canvas = ui_test::MakeCanvas();
    auto column = ui_test::MakeImage(*canvas, "Column", {0.f, 0.f}, {300.f, 1000.f});
    column->AddComponent<VerticalLayoutGroup>();
    auto a = ui_test::MakeImage(*column, "A", {}, {50.f, 100.f});
    auto hidden = ui_test::MakeImage(*column, "Hidden", {}, {50.f, 100.f});
    auto b = ui_test::MakeImage(*column, "B", {}, {50.f, 150.f});
    hidden->SetActive(false);
    auto grid = ui_test::MakeImage(*canvas, "Grid", {500.f, 0.f}, {250.f, 1000.f});
    grid->AddComponent<GridLayoutGroup>();  // 100 x 100 cells: two a row in 250 units
    std::vector<std::shared_ptr<GameObject>> cells;
    // The cells' own 1 x 1 size is there to be overridden: the grid must give them its 100 x 100.
    for (int i = 0; i < 3; ++i) cells.push_back(ui_test::MakeImage(*grid, "Cell", {}, {1.f, 1.f}));
    engine.Load({canvas});

    // One call on the canvas must reach both groups below it, the column and the grid.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*canvas->GetComponent<RectTransform>());
    UiRect ra = a->GetComponent<RectTransform>()->GetRect();
    UiRect rb = b->GetComponent<RectTransform>()->GetRect();
    EXPECT_FLOAT_EQ(ra.max.y, 1000.f);
    EXPECT_FLOAT_EQ(ra.min.y, 900.f);
    EXPECT_FLOAT_EQ(ra.Size().x, 300.f);  // expanded to the column's width
    EXPECT_FLOAT_EQ(rb.max.y, 900.f);     // right under A: the inactive child takes no room
    EXPECT_FLOAT_EQ(rb.min.y, 750.f);

    UiRect c2 = cells[2]->GetComponent<RectTransform>()->GetRect();
    UiRect c1 = cells[1]->GetComponent<RectTransform>()->GetRect();
    // The second cell starts one cell width to the right of the grid's edge: 500 + 100.
    EXPECT_FLOAT_EQ(c1.min.x, 600.f);
    EXPECT_FLOAT_EQ(c1.max.y, 1000.f);
    EXPECT_FLOAT_EQ(c2.min.x, 500.f);  // third cell wraps to the second row
    EXPECT_FLOAT_EQ(c2.max.y, 900.f);
}

TEST(TextTest, WrapsWordsToTheRectAndKeepsNewlines) {
    testing_support::TestEngine engine;
    auto canvas = ui_test::MakeCanvas();
    auto label = runtime::GameObject::Create("Label");
    auto rect = label->AddComponent<RectTransform>();
    rect->sizeDelta = {300.f, 400.f};
    auto text = label->AddComponent<Text>();
    text->SetFontSize(40);
    label->SetParent(canvas.get(), false);
    engine.Load({canvas});
    ASSERT_TRUE(text->GetFont()) << "the shipped font is missing";

    text->SetText("short");
    EXPECT_EQ(text->LineCount(), 1);
    text->SetText("one two three four five six seven");
    int wrapped = text->LineCount();
    // Only a lower bound, because the exact number of lines depends on the widths of the font's
    // glyphs.
    EXPECT_GE(wrapped, 3);
    text->SetWrap(false);
    EXPECT_EQ(text->LineCount(), 1);
    // Wrapping is off by now, so the newlines alone make the lines; the empty one between b and c
    // counts too, which gives four.
    text->SetText("a\nb\n\nc");
    EXPECT_EQ(text->LineCount(), 4);

    // No wrapped line is wider than the rect, and no line starts with the space it broke at.
    auto font = text->GetFont();
    for (const auto& line : font->Layout("one two three four five six seven", 40.f, 300.f)) {
        EXPECT_LE(line.width, 300.f);
        ASSERT_FALSE(line.codepoints.empty());
        EXPECT_NE(line.codepoints.front(), uint32_t(' '));
    }
    // Two bytes decode to 0xE9 and three to 0x20AC. 0xFF cannot begin a UTF-8 sequence, so it
    // turns into the replacement character 0xFFFD instead of ending the text.
    EXPECT_EQ(Font::Decode("a\xC3\xA9\xE2\x82\xAC\xFF"), (std::vector<uint32_t>{'a', 0xE9, 0x20AC, 0xFFFD}));
}

TEST(ImageTest, HorizontalFillDrawsTheFilledPartOnly) {
    testing_support::TestEngine engine;
    Screen::SetSize(1080, 1920);
    auto canvas = ui_test::MakeCanvas();
    auto bar = ui_test::MakeImage(*canvas, "Bar", {100.f, 100.f}, {400.f, 50.f});
    engine.Load({canvas});
    Image* image = bar->GetComponent<Image>();
    image->SetType(Image::Type::Filled);
    // A quarter of 400 units is 100, so the quad ends at x = 200. Its u coordinate stops at 0.25
    // as well, which cuts the picture off instead of squeezing it.
    image->SetFillAmount(0.25f);
    DrawList2D list;
    image->Populate(list);
    ASSERT_EQ(list.Vertices().size(), 4u);
    EXPECT_FLOAT_EQ(list.Vertices()[0].position.x, 100.f);
    EXPECT_FLOAT_EQ(list.Vertices()[1].position.x, 200.f);
    EXPECT_FLOAT_EQ(list.Vertices()[1].uv.x, 0.25f);

    image->SetFillAmount(-1.f);  // clamped to empty: nothing drawn
    // Emptied first, so that a vertex found below could only come from the second Populate.
    list.Clear();
    image->Populate(list);
    EXPECT_TRUE(list.Vertices().empty());
}

}  // namespace
