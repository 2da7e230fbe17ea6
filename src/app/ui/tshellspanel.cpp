#include "app/ui/tshellspanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <cmath>
#include <cstdint>

#include "model/shells_panel.h"

namespace grainex::ui {
namespace {

QColor platformColour(std::uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

}  // namespace

TShellsPanel::TShellsPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName("TShellsPanel");
    setMouseTracking(true);
    setMinimumHeight(bandTop() + 2 * fontMetrics().height() + 8);
}

int TShellsPanel::bandTop()
{
    return kSliderHeight + 2;
}

void TShellsPanel::addSlider(const QString& title)
{
    sliders_.push_back({title, {}});
    spreadEvenly();
}

void TShellsPanel::addSliders(std::size_t count)
{
    sliders_.assign(count, Slider{});
    spreadEvenly();
}

void TShellsPanel::removeLastSlider()
{
    if (sliders_.size() < 2)
        return;
    sliders_.pop_back();
    spreadEvenly();
}

void TShellsPanel::placeSliders(const std::vector<double>& fractions)
{
    centres_.clear();
    for (double fraction : fractions)
        centres_.push_back(fraction * width());
    centresWidth_ = width();
    update();
}

void TShellsPanel::setTitle(std::size_t k, const QString& title)
{
    sliders_.at(k).title = title;
    update();
}

void TShellsPanel::setLabel(std::size_t k, const QString& label)
{
    sliders_.at(k).label = label;
    update();
}

void TShellsPanel::spreadEvenly()
{
    centres_ = evenSliderCentres(sliders_.size(), width());
    centresWidth_ = width();
    update();
}

std::optional<std::size_t> TShellsPanel::sliderAt(QPoint point) const
{
    if (point.y() < 0 || point.y() >= bandTop())
        return std::nullopt;
    for (std::size_t k = 0; k < centres_.size(); ++k)
        if (std::abs(point.x() - centres_[k]) <= kSliderHalfWidth)
            return k;
    return std::nullopt;
}

void TShellsPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const std::vector<SectionBand> bands = sectionBands(centres_);
    const QFontMetrics metrics = fontMetrics();
    const int bandHeight = height() - bandTop();
    for (std::size_t k = 0; k < bands.size(); ++k) {
        const int left = static_cast<int>(std::lround(bands[k].left));
        const int right = static_cast<int>(std::lround(bands[k].right));
        const QRect band(left, bandTop(), right - left, bandHeight);
        painter.fillRect(band, platformColour(bands[k].colour));
        painter.setPen(Qt::black);
        const QRect titleLine(band.left(), band.top() + 2, band.width(), metrics.height());
        painter.drawText(titleLine, Qt::AlignHCenter | Qt::AlignTop, sliders_[k].title);
        if (metrics.horizontalAdvance(sliders_[k].label) <= band.width())
            painter.drawText(titleLine.translated(0, metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                             sliders_[k].label);
        const int centre = right;
        const QPolygon marker({QPoint(centre - kSliderHalfWidth, 0), QPoint(centre + kSliderHalfWidth, 0),
                               QPoint(centre + kSliderHalfWidth, kSliderHeight / 2), QPoint(centre, kSliderHeight),
                               QPoint(centre - kSliderHalfWidth, kSliderHeight / 2)});
        painter.setBrush(platformColour(bands[k].colour));
        painter.setPen(platformColour(kSliderOutline));
        painter.drawPolygon(marker);
        painter.setPen(Qt::darkGray);
        painter.drawLine(centre, bandTop(), centre, height());
    }
}

void TShellsPanel::resizeEvent(QResizeEvent* event)
{
    if (centresWidth_ > 0)
        centres_ = rescaledCentres(centres_, centresWidth_, event->size().width());
    else
        spreadEvenly();
    centresWidth_ = event->size().width();
    QWidget::resizeEvent(event);
}

void TShellsPanel::mousePressEvent(QMouseEvent* event)
{
    lastPress_ = event->position().toPoint();
    dragged_ = sliderAt(lastPress_);
}

void TShellsPanel::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    setCursor(dragged_ || sliderAt(point) ? Qt::SizeHorCursor : Qt::ArrowCursor);
    if (!dragged_ || !sliderMoveAllowed(centres_, *dragged_, point.x(), width()))
        return;
    centres_[*dragged_] = point.x();
    update();
    if (onShift)
        onShift(*dragged_);
}

void TShellsPanel::mouseReleaseEvent(QMouseEvent*)
{
    dragged_.reset();
}

void TShellsPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    lastPress_ = event->position().toPoint();
    const std::optional<std::size_t> section = sectionAtPoint(centres_, lastPress_.x());
    if (section && onDblClick)
        onDblClick(*section, lastPress_);
}

}  // namespace grainex::ui
