#pragma once
#include "graph/qt/HeaderPanel.h"

namespace graph {

// The header panel comparing different numbers and different periods (template 139).
class CGheaderBoth : public CHeaderPanel {
    Q_OBJECT
public:
    enum { IDD = 139 };
    explicit CGheaderBoth(QWidget* pParent = nullptr) : CHeaderPanel(condition::Comparison::Both, pParent) {}
};

}  // namespace graph
