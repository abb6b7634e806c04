#pragma once
#include "graph/qt/HeaderPanel.h"

namespace graph {

// The header panel of the single graph (template 142).
class CGheaderSingle : public CHeaderPanel {
    Q_OBJECT
public:
    enum { IDD = 142 };
    explicit CGheaderSingle(QWidget* pParent = nullptr) : CHeaderPanel(condition::Comparison::Single, pParent) {}
};

}  // namespace graph
