#pragma once
#include "graph/qt/HeaderPanel.h"

namespace graph {

// The header panel comparing different numbers in the same period (template 141).
class CGheaderNo : public CHeaderPanel {
    Q_OBJECT
public:
    enum { IDD = 141 };
    explicit CGheaderNo(QWidget* pParent = nullptr) : CHeaderPanel(condition::Comparison::SamePeriod, pParent) {}
};

}  // namespace graph
