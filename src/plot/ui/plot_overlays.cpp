#include "plot/ui/plot_overlays.h"

#include <QPainter>

namespace grainex::ui {
namespace {

void coverPlot(QWidget& overlay)
{
    overlay.setAttribute(Qt::WA_TransparentForMouseEvents);
    overlay.hide();
}

}  // namespace

SelectionShape::SelectionShape(QWidget* plot) : QWidget(plot)
{
    setObjectName("Sregion");
    coverPlot(*this);
}

void SelectionShape::span(QPoint anchor, QSize size)
{
    setGeometry(QRect(anchor, size).normalized());
    raise();
}

void SelectionShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(QBrush(QColor(0x90, 0xEE, 0x90), Qt::DiagCrossPattern));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

DistanceOverlay::DistanceOverlay(QWidget* plot) : QWidget(plot)
{
    setObjectName("DistanceOverlay");
    coverPlot(*this);
}

void DistanceOverlay::start(const QImage& snapshot, QPoint press)
{
    snapshot_ = snapshot;
    press_ = press;
}

void DistanceOverlay::moveTo(QPoint cursor, const std::array<std::string, 2>& texts)
{
    cursor_ = cursor;
    texts_ = {QString::fromStdString(texts[0]), QString::fromStdString(texts[1])};
    setGeometry(parentWidget()->rect());
    show();
    raise();
    update();
}

void DistanceOverlay::stop()
{
    snapshot_ = QImage();
    hide();
}

void DistanceOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, snapshot_);
    const QPoint one(1, 1);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawLine(press_ - one, cursor_ - one);
    painter.drawLine(press_ + one, cursor_ + one);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(press_, cursor_);
    painter.setBrush(Qt::green);  // lime
    painter.drawEllipse(QRect(press_ - QPoint(2, 2), QSize(6, 6)));
    painter.setBrush(Qt::red);
    painter.drawEllipse(QRect(cursor_ - QPoint(2, 2), QSize(6, 6)));

    // Both texts beside the middle of the line, the second one line lower.
    const QFontMetrics metrics = painter.fontMetrics();
    const int w = std::max(metrics.horizontalAdvance(texts_[0]), metrics.horizontalAdvance(texts_[1]));
    const int left = static_cast<int>((cursor_.x() + press_.x() - w) * 0.5);
    const int top = static_cast<int>((cursor_.y() + press_.y()) * 0.5 + 5);
    painter.setPen(Qt::black);
    painter.drawText(left, top + metrics.ascent(), texts_[0]);
    painter.drawText(left, top + metrics.height() + metrics.ascent(), texts_[1]);
}

}  // namespace grainex::ui
