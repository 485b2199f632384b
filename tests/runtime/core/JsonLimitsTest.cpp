/*
 * Checks that scene text nested too deeply or too large is refused with a message that says why,
 * and that such a message does not quote the file's content. Refusal turns a load into its error
 * text, and Nested builds the deep inputs for the table of cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/assets/JsonLimits.h"
#include "runtime/assets/LoadError.h"
#include "runtime/assets/SceneLoader.h"
#include "tests/support/TestEngine.h"

namespace {

// An empty result means that the text was accepted, which the last check of the test relies on.
std::string Refusal(const std::string& text) {
    try {
        runtime::SceneLoader::LoadSceneText(text, "scenes/Hostile.json");
    } catch (const runtime::LoadError& error) {
        return error.what();
    }
    return "";
}

std::string Nested(int depth, const std::string& open, const std::string& inner, const std::string& close) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += inner;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

TEST(JsonLimits, DeepOrHugeFilesAreRefusedBeforeParsing) {
    testing_support::TestEngine engine;
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    // In the first row three levels are open before the 63 brackets, which makes 66. The text
    // before them is 32 characters long, so the 62nd bracket, at column 32 + 62 = 94, opens level
    // 65 and is the first one refused.
    const std::vector<Case> cases{
        {"a field nested 66 deep", "{\"objects\": [{\"name\": \"A\", \"x\": " + Nested(63, "[", "", "]") + "}]}",
         "scenes/Hostile.json:1:94: nested deeper than 64 levels"},
        {"children nested 10 000 deep",
         "{\"objects\": [" + Nested(10000, "{\"children\": [", "{}", "]}") + "]}", "nested deeper than 64 levels"},
        {"a file above the size limit",
         "{\"objects\": [{\"name\": \"" + std::string(runtime::JsonLimits::kMaxBytes, 'x') + "\"}]}",
         "scenes/Hostile.json: larger than"},
        // The parser's own message, without the text it read last: that may be a key.
        {"a broken escape inside a value", "{\"objects\": [{\"name\": \"SECRET0KEY\\q\"}]}", "malformed JSON"},
    };
    for (const Case& c : cases) {
        std::string message = Refusal(c.text);
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message.substr(0, 300);
        // Checked for every row, though only the row with the broken escape contains this text.
        EXPECT_EQ(message.find("SECRET0KEY"), std::string::npos) << message;
    }
    // Brackets inside texts are not nesting.
    EXPECT_EQ(Refusal("{\"objects\": [{\"name\": \"" + std::string(200, '[') + "\\\"{\"}]}"), "");
}

}  // namespace
