// Texts of the string table filled with a number: a format from a module is used only when it is safe.
#include "condition/ResText.h"

#include <gtest/gtest.h>

namespace {

TEST(ResText, ModuleFormatOrFallback) {
    struct {
        const char* format;
        const char* text;
    } const cases[] = {
        {"Cond%d", "Cond7"},
        {"No.%03d", "No.007"},
        {"%s", "Fallback 7"},         // would read a text
        {"%d and %d", "Fallback 7"},  // one number only
        {"Cond%40d", "Fallback 7"},   // a field wider than any text of the program
        {"Cond%.999999999d", "Fallback 7"},
    };
    for (const auto& c : cases) EXPECT_EQ(condition::FormatIntText(c.format, 7, "Fallback %d"), c.text) << c.format;
}

}  // namespace
