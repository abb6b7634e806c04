/*
 * Keeps the pointer behind CContinueFlag: it starts at a file-local flag until Bind redirects it.
 */
#include "ui/ContinueFlag.h"

namespace {
bool g_bOwnFlag = true;
bool* g_pFlag = &g_bOwnFlag;
}  // namespace

void CContinueFlag::Bind(bool* pFlag) {
    g_pFlag = pFlag ? pFlag : &g_bOwnFlag;
}
bool CContinueFlag::Get() {
    return *g_pFlag;
}
void CContinueFlag::Set(bool bValue) {
    *g_pFlag = bValue;
}
