#pragma once

// Where an output service (clipboard, save-file dialog, printing) is found: the real one, made on
// first use, unless a test installed its own.
template <class Service, class Real>
class CServiceSlot {
public:
    static Service& Get() { return s_pInstalled ? *s_pInstalled : RealService(); }
    // Installs a service (not owned) and returns the one it replaces; nullptr goes back to the real one.
    static Service* Install(Service* pService) {
        Service* pOld = &Get();
        s_pInstalled = pService;
        return pOld;
    }

private:
    static Service& RealService() {
        static Real real;
        return real;
    }
    static inline Service* s_pInstalled = nullptr;
};
