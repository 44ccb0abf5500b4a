#include "platform/intuition/qt/frame_style.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <algorithm>

namespace intuition {

namespace {

const char* const FUSION = "fusion";
const char* const GROUP_FRAME_IMAGE =
    ":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png";
// How far in from each side a frame may differ along its edge; further in,
// each of Fusion's frames is the same all along.
const int CORNER = 6;
// The room Fusion leaves between a group's title and its frame.
const int TITLE_GAP = 3;
// The raster engine fills on its threads what crosses about a hundred runs
// of lines inside the area being drawn; a band of eight lines stays below
// that while each line crosses fewer than a dozen pieces of the area.
const int BAND_LINES = 8;

// The group frame image, read without asking the image plugins; null where
// this Qt has none.
QImage read_group_frame() {
    QImageReader reader(QString::fromLatin1(GROUP_FRAME_IMAGE), "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Line `line` of `source` (ARGB32, premultiplied) stretched to `width`
// pixels into `to`: the corners kept, the pixel past each corner repeated.
void stretch_line(const QImage& source, int line, int width, uchar* to) {
    const QRgb* from = reinterpret_cast<const QRgb*>(source.constScanLine(line));
    QRgb* pixels = reinterpret_cast<QRgb*>(to);
    int right = width - CORNER;
    int shift = width - source.width();
    for (int x = 0; x < width; ++x) {
        pixels[x] = from[x < CORNER ? x : x >= right ? x - shift : CORNER];
    }
}

// Draws `source` stretched to `frame`: its corners kept, the line past each
// corner repeated along the edges and across the middle. It is drawn a band
// of lines at a time, from an image of its top corner, one band of its
// middle and its bottom corner.
void draw_stretched(QPainter* painter, const QRect& frame, const QImage& source) {
    int width = frame.width();
    QImage lines(width, 2 * CORNER + BAND_LINES, QImage::Format_ARGB32_Premultiplied);
    for (int line = 0; line < CORNER; ++line) {
        stretch_line(source, line, width, lines.scanLine(line));
        stretch_line(source, source.height() - CORNER + line, width,
                     lines.scanLine(CORNER + BAND_LINES + line));
    }
    for (int line = CORNER; line < CORNER + BAND_LINES; ++line) {
        stretch_line(source, CORNER, width, lines.scanLine(line));
    }
    painter->drawImage(frame.topLeft(), lines, QRect(0, 0, width, CORNER));
    int middle = frame.height() - 2 * CORNER;
    for (int top = 0; top < middle; top += BAND_LINES) {
        painter->drawImage(frame.topLeft() + QPoint(0, CORNER + top), lines,
                           QRect(0, CORNER, width, std::min(BAND_LINES, middle - top)));
    }
    painter->drawImage(frame.topLeft() + QPoint(0, CORNER + middle), lines,
                       QRect(0, CORNER + BAND_LINES, width, CORNER));
}

class FrameStyle : public QProxyStyle {
public:
    FrameStyle() : QProxyStyle(QString::fromLatin1(FUSION)) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        bool frame_element = element == PE_FrameGroupBox || element == PE_FrameTabWidget;
        bool unscaled =
            painter->device() != nullptr && painter->device()->devicePixelRatio() == 1.0;
        if (frame_element && unscaled) {
            QRect frame = option->rect;
            if (element == PE_FrameGroupBox) {
                frame.setTop(frame.top() + frame_top(option, widget));
            }
            bool room = frame.width() > 2 * CORNER && frame.height() > 2 * CORNER;
            QImage source = !room                         ? QImage()
                            : element == PE_FrameGroupBox ? group_frame()
                                                          : small_tab_frame(option, widget);
            if (!source.isNull()) {
                draw_stretched(painter, frame, source);
                return;
            }
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    static const QImage& group_frame() {
        static const QImage image = read_group_frame();
        return image;
    }

    // Fusion's frame of a tab page, drawn as small as it keeps its corners.
    QImage small_tab_frame(const QStyleOption* option, const QWidget* widget) const {
        const QStyleOptionTabWidgetFrame* tab_frame =
            qstyleoption_cast<const QStyleOptionTabWidgetFrame*>(option);
        if (tab_frame == nullptr) {
            return QImage();
        }
        QStyleOptionTabWidgetFrame small = *tab_frame;
        small.rect = QRect(0, 0, 2 * CORNER + 1, 2 * CORNER + 1);
        QImage image(small.rect.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter image_painter(&image);
        QProxyStyle::drawPrimitive(PE_FrameTabWidget, &small, &image_painter, widget);
        return image;
    }

    // How far below the top of its box a group's frame begins: below the
    // title line where the group has a title or a checkbox.
    int frame_top(const QStyleOption* option, const QWidget* widget) const {
        const QGroupBox* group = qobject_cast<const QGroupBox*>(widget);
        bool titled = group == nullptr || group->isCheckable() || !group->title().isEmpty();
        if (!titled) {
            return TITLE_GAP;
        }
        return TITLE_GAP + std::max(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget),
                                    option->fontMetrics.height());
    }
};

}  // namespace

void use_frame_style() {
    if (QApplication::style()->name() == QLatin1String(FUSION)) {
        QApplication::setStyle(new FrameStyle);
    }
}

}  // namespace intuition
