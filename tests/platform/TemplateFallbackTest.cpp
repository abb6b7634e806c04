// A language module may lack a dialog or a menu of the program: the English one stands in, while
// the module's own templates are used where it has them.
#include <gtest/gtest.h>

#include "platform/ResourceModule.h"

namespace {

using platform::CResourceModule;
using platform::FindDialogOrEnglish;
using platform::FindMenuOrEnglish;

// Has the version dialog (100) and the main menu (128) of its own, nothing else.
const char* const kPartialModule = R"(DIALOG 100 0 0 200 70 "Own version"
  CONTROL 1 BUTTON 0 0 10 10 "Yes" DEFAULT
END

MENU 128
  POPUP "&Own"
    ITEM 57664 "&About"
  END
END
)";

TEST(TemplateFallbackTest, DialogsOfTheModuleOrElseEnglish) {
    std::string strError;
    auto module = CResourceModule::Parse(kPartialModule, &strError);
    ASSERT_TRUE(module) << strError;

    // Its own: the module's template, not the English "Version" of 170 x 62.
    const platform::stDLGTEMPLATE* pOwn = FindDialogOrEnglish(*module, 100);
    ASSERT_NE(pOwn, nullptr);
    EXPECT_EQ(pOwn, module->FindDialog(100));
    EXPECT_EQ(pOwn->strCaption, "Own version");
    EXPECT_EQ(pOwn->cx, 200);
    ASSERT_EQ(pOwn->controls.size(), 1u);
    EXPECT_EQ(pOwn->controls[0].strText, "Yes");

    // Missing in the module: the English main menu window, "Lumetra", 683 x 473 with menu 128.
    const platform::stDLGTEMPLATE* pEnglish = FindDialogOrEnglish(*module, 102);
    ASSERT_NE(pEnglish, nullptr);
    EXPECT_EQ(pEnglish, CResourceModule::English()->FindDialog(102));
    EXPECT_EQ(pEnglish->strCaption, "Lumetra");
    EXPECT_EQ(pEnglish->cx, 683);
    EXPECT_EQ(pEnglish->cy, 473);
    EXPECT_EQ(pEnglish->FlagValue("MENU"), "128");

    // Neither has it.
    EXPECT_EQ(FindDialogOrEnglish(*module, 9999), nullptr);
    // The English module finds its own.
    const platform::stDLGTEMPLATE* pVersion = FindDialogOrEnglish(*CResourceModule::English(), 100);
    ASSERT_NE(pVersion, nullptr);
    EXPECT_EQ(pVersion->strCaption, "Version");
    EXPECT_EQ(pVersion->cx, 170);
}

TEST(TemplateFallbackTest, MenusOfTheModuleOrElseEnglish) {
    std::string strError;
    auto module = CResourceModule::Parse(kPartialModule, &strError);
    ASSERT_TRUE(module) << strError;

    // Its own main menu: one popup with one item, not the English three.
    const platform::stMENUTEMPLATE* pOwn = FindMenuOrEnglish(*module, 128);
    ASSERT_NE(pOwn, nullptr);
    EXPECT_EQ(pOwn, module->FindMenu(128));
    ASSERT_EQ(pOwn->items.size(), 1u);
    EXPECT_EQ(pOwn->items[0].strText, "&Own");
    ASSERT_EQ(pOwn->items[0].children.size(), 1u);
    EXPECT_EQ(pOwn->items[0].children[0].strText, "&About");

    // Missing in the module: the English context menu of an LX50-A number box.
    const platform::stMENUTEMPLATE* pEnglish = FindMenuOrEnglish(*module, 183);
    ASSERT_NE(pEnglish, nullptr);
    EXPECT_EQ(pEnglish, CResourceModule::English()->FindMenu(183));
    ASSERT_EQ(pEnglish->items.size(), 1u);
    EXPECT_EQ(pEnglish->items[0].strText, "Device");
    ASSERT_EQ(pEnglish->items[0].children.size(), 4u);
    EXPECT_EQ(pEnglish->items[0].children[0].nId, 32775);
    EXPECT_TRUE(pEnglish->items[0].children[1].bSeparator);
    EXPECT_EQ(pEnglish->items[0].children[3].strText, "LX50-A");

    EXPECT_EQ(FindMenuOrEnglish(*module, 9999), nullptr);
}

}  // namespace
