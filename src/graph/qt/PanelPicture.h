#pragma once
#include <QWidget>

namespace graph {

// The pictures of the header panels, painted at run time with the captions of the current
// language: 142 the orange energy panel ("Integrated power", unit kWh at the right end), 143 the
// two grey amount panels (CO2 exhaust with t-CO2, and an empty one for the charge), 188 and 191
// the orange count and digital panels captioned on the left, 192 and 193 the same with the caption
// centred (line graphs), 144 a thin grey line, 140 and 141 the light blue and light green block
// backgrounds, 138 and 139 the same with a separator line near their top.
class CPanelPicture : public QWidget {
    Q_OBJECT
public:
    CPanelPicture(int nBitmapId, QWidget* pParent);
    int BitmapId() const { return m_nBitmapId; }

    // The panel colours.
    static QColor Orange() { return QColor(255, 103, 1); }
    static QColor Grey() { return QColor(128, 128, 128); }

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    int m_nBitmapId;
};

}  // namespace graph
