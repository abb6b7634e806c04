// The Japanese and Chinese language modules the build puts next to the executables: they load,
// and they hold the same strings, dialogs (controls, places, flags) and menus as the English
// resources, with messages that take the same arguments, so only the words differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ResourceModule.h"
#include "support/RunCommand.h"

namespace {

using platform::CResourceModule;
using platform::stMENUITEM;

std::string ModulePath(const char* pszName) {
    return testsupport::ProgramPath(pszName);
}

// The printf conversions of a text in order ("%s%d" for "a %s b %02d"); "%%" is no conversion.
std::string Conversions(const std::string& strText) {
    std::string out;
    for (size_t i = 0; i < strText.size(); ++i) {
        if (strText[i] != '%') continue;
        ++i;
        while (i < strText.size() && std::string("-+ #0123456789.").find(strText[i]) != std::string::npos) ++i;
        if (i < strText.size() && strText[i] != '%') out += std::string("%") + strText[i];
    }
    return out;
}

void ExpectSameMenu(const std::vector<stMENUITEM>& a, const std::vector<stMENUITEM>& b, const std::string& where) {
    ASSERT_EQ(a.size(), b.size()) << where;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].nId, b[i].nId) << where;
        EXPECT_EQ(a[i].bSeparator, b[i].bSeparator) << where;
        EXPECT_EQ(a[i].bPopup, b[i].bPopup) << where;
        EXPECT_EQ(a[i].strText.empty(), b[i].strText.empty()) << where << " item " << a[i].nId;
        ExpectSameMenu(a[i].children, b[i].children, where + "/" + a[i].strText);
    }
}

struct stLANGCASE {
    const char* pszFile;
    const char* pszCurrency;              // string 11, the default currency unit
    const char* pszPeriodConversions[3];  // strings 225, 226, 227
};

class LanguageModuleTest : public testing::TestWithParam<stLANGCASE> {};

TEST_P(LanguageModuleTest, SameNumbersAndShapesAsEnglish) {
    std::shared_ptr<const CResourceModule> pLang = CResourceModule::LoadFile(ModulePath(GetParam().pszFile));
    ASSERT_NE(pLang, nullptr) << GetParam().pszFile;
    std::shared_ptr<const CResourceModule> pEnglish = CResourceModule::English();

    EXPECT_EQ(pLang->StringIds(), pEnglish->StringIds());
    EXPECT_EQ(pLang->DialogIds(), pEnglish->DialogIds());
    EXPECT_EQ(pLang->MenuIds(), pEnglish->MenuIds());

    for (int nId : pEnglish->DialogIds()) {
        const platform::stDLGTEMPLATE* pE = pEnglish->FindDialog(nId);
        const platform::stDLGTEMPLATE* pL = pLang->FindDialog(nId);
        ASSERT_NE(pL, nullptr) << "dialog " << nId;
        EXPECT_EQ(std::vector<int>({pL->x, pL->y, pL->cx, pL->cy}), std::vector<int>({pE->x, pE->y, pE->cx, pE->cy}))
            << "dialog " << nId;
        EXPECT_EQ(pL->flags, pE->flags) << "dialog " << nId;
        ASSERT_EQ(pL->controls.size(), pE->controls.size()) << "dialog " << nId;
        for (size_t i = 0; i < pE->controls.size(); ++i) {
            const platform::stDLGCONTROL& e = pE->controls[i];
            const platform::stDLGCONTROL& l = pL->controls[i];
            const std::string where = "dialog " + std::to_string(nId) + " control " + std::to_string(e.nId);
            EXPECT_EQ(l.nId, e.nId) << where;
            EXPECT_EQ(l.strClass, e.strClass) << where;
            EXPECT_EQ(std::vector<int>({l.x, l.y, l.cx, l.cy}), std::vector<int>({e.x, e.y, e.cx, e.cy})) << where;
            EXPECT_EQ(l.flags, e.flags) << where;
            EXPECT_EQ(l.strText.empty(), e.strText.empty()) << where;
        }
    }
    for (int nId : pEnglish->MenuIds()) {
        const platform::stMENUTEMPLATE* pMenu = pLang->FindMenu(nId);
        ASSERT_NE(pMenu, nullptr) << "menu " << nId;
        ExpectSameMenu(pMenu->items, pEnglish->FindMenu(nId)->items, "menu " + std::to_string(nId));
    }

    // Messages take the same arguments; only the period formats differ by kind.
    for (int nId : pEnglish->StringIds()) {
        if (nId >= 225 && nId <= 227) continue;
        EXPECT_EQ(Conversions(pLang->LoadString(nId)), Conversions(pEnglish->LoadString(nId))) << "string " << nId;
    }
    EXPECT_EQ(pLang->LoadString(11), GetParam().pszCurrency);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Conversions(pLang->LoadString(225 + i)), GetParam().pszPeriodConversions[i]) << "string " << 225 + i;
    // Names of files and folders on the card and in the data folder are the same in every language.
    for (int nId : {251, 252, 301, 302, 307, 308, 309, 310, 311, 312, 314})
        EXPECT_EQ(pLang->LoadString(nId), pEnglish->LoadString(nId)) << "string " << nId;
}

INSTANTIATE_TEST_SUITE_P(Modules, LanguageModuleTest,
                         testing::Values(
                             // Japanese periods are printf-style with whole numbers
                             stLANGCASE{"LumetraResJpn.res", "円", {"%d%d%d", "%d%d", "%d"}},
                             // Chinese periods are strftime-style
                             stLANGCASE{"LumetraResChs.res", "元", {"%Y%m%d", "%Y%m", "%Y"}}));

// The button of the price dialog that opens another dialog says so with the one character "…"
// (U+2026), in every language.
TEST(LanguageModulesTest, TimeOfUseButtonEndsWithTheEllipsis) {
    const struct {
        const char* pszFile;  // nullptr: the built-in English
        const char* pszText;
    } cases[] = {{nullptr, "Time-of-use\u2026"},
                 {"LumetraResJpn.res", "\u6642\u9593\u5e2f\u5225\u6599\u91d1\u2026"},
                 {"LumetraResChs.res", "\u5206\u65f6\u7535\u4ef7\u2026"}};
    for (const auto& c : cases) {
        std::shared_ptr<const CResourceModule> pModule =
            c.pszFile ? CResourceModule::LoadFile(ModulePath(c.pszFile)) : CResourceModule::English();
        ASSERT_NE(pModule, nullptr) << c.pszFile;
        const platform::stDLGTEMPLATE* pPrice = pModule->FindDialog(184);
        ASSERT_NE(pPrice, nullptr) << c.pszFile;
        const auto it = std::find_if(pPrice->controls.begin(), pPrice->controls.end(),
                                     [](const platform::stDLGCONTROL& ctl) { return ctl.nId == 3500; });
        ASSERT_NE(it, pPrice->controls.end()) << c.pszFile;
        EXPECT_EQ(it->strText, c.pszText) << c.pszFile;
    }
}

}  // namespace
