/*
 * Checks the help line made from a field's code name and kind: a leading "_" or "m_" goes, camel
 * case becomes lower-case words, and collisionMask gains a note on its bits.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/imgui/FieldInspector.h"

namespace {

// The inspector's tooltips read code names as words and say what a field takes.
TEST(FieldHelpTest, CodeNamesReadAsWordsWithWhatTheyTake) {
    const struct {
        const char* field;
        const char* kind;
        const char* help;
    } cases[] = {
        {"_rigidbodyes", "list of id in the same file (Rigidbody)", "rigidbodyes: list of id in the same file (Rigidbody)"},
        {"_deltaTime", "number", "delta time: number"},
        {"m_LevelsSettings", "asset path (LevelsSettings)", "levels settings: asset path (LevelsSettings)"},
        {"collisionMask", "whole number", "collision mask: whole number, one bit per layer (-1: every layer)"},
        {"speed", "number", "speed: number"},
    };
    // The field name is printed on a mismatch to tell which row failed.
    for (const auto& c : cases) EXPECT_EQ(runtime::FieldInspector::Help(c.field, c.kind), c.help) << c.field;
}

}  // namespace
