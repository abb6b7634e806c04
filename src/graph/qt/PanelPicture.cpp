/*
 * Paints each header panel picture by its id at run time. Block backgrounds get a vertical
 * gradient in a rounded frame, caption panels get an orange rounded panel with a loaded caption,
 * and 143 gets two grey halves. Captions come from the string resources through Str, drawn in a
 * bold font of the language face, so they follow the current language. The widget lets mouse
 * events pass through, so the controls laid over it receive the clicks.
 */
#include "graph/qt/PanelPicture.h"

#include <QLinearGradient>
#include <QPainter>

#include "graph/GraphText.h"
#include "platform/ResourceModule.h"
#include "ui/Fonts.h"
#include "ui/UiContext.h"

namespace graph {

namespace {

QString Str(int nId) {
    return QString::fromStdString(platform::LoadStr(nId));
}

// A bold font of the language face with a cell height of nHeight pixels.
QFont CaptionFont(QWidget* pWidget, int nHeight) {
    // The cell height becomes a pixel size by the factor 100/110, so 22 gives 20 and 16 gives 14.
    // The floor of 1 keeps the size positive when h/3 or h/2 comes out as 0 on a very low panel.
    QFont font = pWidget->font();
    // DejaVu Sans is the second family, used for characters the language face cannot show.
    font.setFamilies({SubstituteFontFace(CUiContext::LanguageFace()), QStringLiteral("DejaVu Sans")});
    font.setWeight(QFont::Bold);
    font.setPixelSize(std::max(1, nHeight * 100 / 110));
    return font;
}

void RoundPanel(QPainter& painter, const QRectF& rc, const QColor& color) {
    painter.setPen(color.darker(120));
    painter.setBrush(color);
    // The outline is inset half a pixel so the antialiased one-pixel pen falls on pixel centres
    // inside rc.
    painter.drawRoundedRect(rc.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
}

void Background(QPainter& painter, const QRect& rc, const QColor& light, const QColor& dark, bool bSeparator) {
    QLinearGradient gradient(rc.topLeft(), rc.bottomLeft());
    gradient.setColorAt(0, light.lighter(108));
    gradient.setColorAt(1, light.darker(106));
    painter.setPen(QPen(dark, 2));
    painter.setBrush(gradient);
    // The 2-pixel pen is centred on the path, so the path is inset by 1 to keep the whole border
    // inside the widget.
    painter.drawRoundedRect(QRectF(rc).adjusted(1, 1, -1, -1), 6, 6);
    if (bSeparator) {
        // The separator lies 37 pixels below the top and is inset 8 pixels at each end.
        const int y = rc.top() + 37;
        painter.setPen(QPen(dark.lighter(130), 1));
        painter.drawLine(rc.left() + 8, y, rc.right() - 8, y);
    }
}

}  // namespace

CPanelPicture::CPanelPicture(int nBitmapId, QWidget* pParent) : QWidget(pParent), m_nBitmapId(nBitmapId) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CPanelPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect rc = rect();
    const int h = rc.height();
    // An id without a case here paints nothing.
    switch (m_nBitmapId) {
        case 138:
        case 140:
            Background(painter, rc, QColor(218, 234, 252), QColor(92, 140, 206), m_nBitmapId == 138);
            break;
        case 139:
        case 141:
            Background(painter, rc, QColor(220, 244, 220), QColor(84, 164, 84), m_nBitmapId == 139);
            break;
        case 144:
            painter.fillRect(rc, QColor(160, 160, 160));
            break;
        case 142:
        case 188:
        case 191:
        case 192:
        case 193: {
            RoundPanel(painter, rc, Orange());
            painter.setPen(Qt::white);
            // 142 takes the energy caption, 188 and 192 the count caption, and 191 and 193 the
            // digital caption.
            const int nCaption = m_nBitmapId == 142                           ? IDS_CAPTION_ENERGY
                                 : (m_nBitmapId == 188 || m_nBitmapId == 192) ? IDS_CAPTION_COUNT
                                                                              : IDS_CAPTION_DIGITAL;
            // The centred variants use a larger caption of up to 26 pixels and have no unit text.
            if (m_nBitmapId == 192 || m_nBitmapId == 193) {
                painter.setFont(CaptionFont(this, std::min(26, h / 2)));
                painter.drawText(rc, Qt::AlignCenter, Str(nCaption));
                break;
            }
            // The left caption wraps inside a 108-pixel box that starts 8 pixels in. A 60-pixel
            // panel gets a 16-pixel cell, and a 36-pixel panel gets 12.
            painter.setFont(CaptionFont(this, std::min(16, h / 3)));
            painter.drawText(QRect(rc.left() + 8, rc.top(), 108, h),
                             Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, Str(nCaption));
            if (m_nBitmapId == 142) {
                painter.setFont(CaptionFont(this, std::min(22, h / 2)));
                // The unit sits in a 44-pixel box ending 6 pixels from the right edge, with its
                // baseline area 8 pixels above the bottom.
                painter.drawText(QRect(rc.right() - 50, rc.top(), 44, h - 8), Qt::AlignBottom | Qt::AlignRight,
                                 Str(IDS_UNIT_KWH));
            }
            break;
        }
        case 143: {
            // The two halves are separated by an 8-pixel gap. At width 200, nHalf is 100: the left
            // panel spans 0 to 96 and the right panel starts at 104, also 96 wide.
            const int nHalf = rc.width() / 2;
            const QRect rcLeft(rc.left(), rc.top(), nHalf - 4, h);
            const QRect rcRight(rc.left() + nHalf + 4, rc.top(), rc.width() - nHalf - 4, h);
            RoundPanel(painter, rcLeft, Grey());
            RoundPanel(painter, rcRight, Grey());
            painter.setPen(Qt::white);
            painter.setFont(CaptionFont(this, 13));
            // Only the left half gets text here; the right half is painted as an empty grey panel.
            painter.drawText(rcLeft.adjusted(6, 2, -6, -2), Qt::AlignTop | Qt::AlignLeft, Str(IDS_CAPTION_CO2));
            painter.setFont(CaptionFont(this, 15));
            painter.drawText(rcLeft.adjusted(6, 2, -6, -6), Qt::AlignBottom | Qt::AlignRight, Str(IDS_UNIT_TCO2));
            break;
        }
        default:
            break;
    }
}

}  // namespace graph
