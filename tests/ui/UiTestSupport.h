#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ResourceModule.h"
#include "support/qt/ModalScript.h"
#include "support/qt/ScriptedResponder.h"
#include "support/qt/TestApp.h"
#include "ui/UiContext.h"

// Every ui test starts with the English resources and the default context.
class UiTest : public ::testing::Test {
protected:
    UiTest() { testsupport::TestApp(); }  // before the fixtures' widget members
    void SetUp() override {
        testsupport::TestApp();
        platform::SetCurrentResources(nullptr);
        CUiContext::Reset();
    }
    void TearDown() override { platform::SetCurrentResources(nullptr); }

    // A module of just these texts; what it lacks falls back to English.
    static std::shared_ptr<const platform::CResourceModule> ModuleWith(const std::string& strExtra) {
        std::string strError;
        auto module = platform::CResourceModule::Parse(strExtra, &strError);
        EXPECT_TRUE(module) << strError;
        return module;
    }
};
