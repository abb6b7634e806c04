#pragma once

// The go-on flag of long operations (the application's m_bContinue), reachable
// without the application object: the application binds its member at start-up;
// until then (and in tests) a flag of this class stands in. Loops set it before
// they start and stop when it is cleared; the progress dialog's Cancel and
// Escape clear it. Interface thread only.
class CContinueFlag {
public:
    static void Bind(bool* pFlag);  // nullptr goes back to the built-in flag
    static bool Get();
    static void Set(bool bValue);
    static void Clear() { Set(false); }
};
