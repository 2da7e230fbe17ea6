#include "plot/ui/color_items.h"

#include <QPainter>

#include "plot/ui/qt_canvas.h"

namespace grainex::ui {
namespace {

// A filled rectangle 16 pixels wide and 8 high at the right end, centred
// vertically, painted over the item.
void paintSwatch(QWidget& item, TColor color)
{
    QPainter painter(&item);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(color));
    painter.drawRect(item.width() - 16, item.height() / 2 - 4, 16, 8);
}

}  // namespace

TCheckBoxColor::TCheckBoxColor(const QString& caption, TColor color, QWidget* parent)
    : QCheckBox(caption, parent), color_(color)
{
}

void TCheckBoxColor::setColor(TColor color)
{
    color_ = color;
    update();
}

void TCheckBoxColor::paintEvent(QPaintEvent* event)
{
    QCheckBox::paintEvent(event);
    paintSwatch(*this, color_);
}

TRadioButtonColor::TRadioButtonColor(const QString& caption, TColor color, QWidget* parent)
    : QRadioButton(caption, parent), color_(color)
{
}

void TRadioButtonColor::paintEvent(QPaintEvent* event)
{
    QRadioButton::paintEvent(event);
    paintSwatch(*this, color_);
}

}  // namespace grainex::ui
