#pragma once
#include "graph/qt/HeaderPanel.h"

namespace graph {

// The header panel comparing the same numbers in different periods (template 140).
class CGheaderDate : public CHeaderPanel {
    Q_OBJECT
public:
    enum { IDD = 140 };
    explicit CGheaderDate(QWidget* pParent = nullptr) : CHeaderPanel(condition::Comparison::SameNumbers, pParent) {}
};

}  // namespace graph
