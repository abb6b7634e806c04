/*
 * Stands in as the message service while it lives, answers each shown message from a queue of
 * expectations, and records every message in m_vecShown. A match is the exact text, or with
 * ExpectContaining a part of it. The scripted answer must also be one of the message's buttons.
 * Any mismatch goes to the failure handler, copied from the default for the process at
 * construction, and a fallback answer is returned.
 */
#include "support/qt/ScriptedResponder.h"

#include <cstdio>
#include <cstdlib>

namespace {

CScriptedResponder::FailureHandler& DefaultHandler() {
    // Empty until SetDefaultFailureHandler is called, so by default Fail prints and aborts.
    static CScriptedResponder::FailureHandler handler;
    return handler;
}

std::string Quote(const QString& str) {
    return "\"" + str.toStdString() + "\"";
}

}  // namespace

CScriptedResponder::CScriptedResponder() : m_fnFailure(DefaultHandler()) {
    m_pPrevious = CMessageService::SetInstance(this);
}

CScriptedResponder::~CScriptedResponder() {
    // The previous service comes back before leftover expectations are reported.
    CMessageService::SetInstance(m_pPrevious);
    for (const stEXPECT& e : m_queue) Fail("expected message was never shown: " + Quote(e.strText));
}

void CScriptedResponder::SetDefaultFailureHandler(FailureHandler handler) {
    DefaultHandler() = std::move(handler);
}

CScriptedResponder& CScriptedResponder::Expect(const QString& strText, int nAnswer) {
    m_queue.push_back({strText, false, nAnswer});
    return *this;
}

CScriptedResponder& CScriptedResponder::ExpectContaining(const QString& strFragment, int nAnswer) {
    m_queue.push_back({strFragment, true, nAnswer});
    return *this;
}

void CScriptedResponder::Fail(const std::string& strProblem) {
    if (m_fnFailure) {
        m_fnFailure(strProblem);
        return;
    }
    std::fprintf(stderr, "CScriptedResponder: %s\n", strProblem.c_str());
    std::fflush(stderr);
    std::abort();
}

int CScriptedResponder::Show(const stMESSAGE& message) {
    m_vecShown.push_back(message);
    const int nEscape = MessageEscapeId(message.nButtonSet);
    // The fallback is the set's escape id or, when the set has none, the id of its last button.
    const int nFallback = nEscape ? nEscape : MessageButtonSet(message.nButtonSet).back().nId;
    if (m_queue.empty()) {
        Fail("unexpected message: " + Quote(message.strText));
        return nFallback;
    }
    // The expectation is used up even when it does not match, so each message is checked against
    // the next expectation in turn.
    stEXPECT e = m_queue.front();
    m_queue.pop_front();
    bool bMatch = e.bContaining ? message.strText.contains(e.strText) : message.strText == e.strText;
    if (!bMatch) {
        Fail("expected message " + Quote(e.strText) + (e.bContaining ? " (part)" : "") + " but was shown " +
             Quote(message.strText));
        return nFallback;
    }
    // The answer is returned only when it is one of this set's buttons.
    for (const stMSGBUTTON& b : MessageButtonSet(message.nButtonSet))
        if (b.nId == e.nAnswer) return e.nAnswer;
    Fail("answer " + std::to_string(e.nAnswer) + " is no button of set " + std::to_string(message.nButtonSet) +
         " for " + Quote(message.strText));
    return nFallback;
}
