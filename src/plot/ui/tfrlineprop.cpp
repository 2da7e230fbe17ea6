#include "plot/ui/tfrlineprop.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "common/ui/message_boxes.h"
#include "plot/ui/qt_canvas.h"

namespace grainex::ui {
namespace {

const QStringList kPenStyles = {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot"};
const QStringList kPenWidths = {"1", "2", "3"};  // pen width = index + 1

constexpr int kControlHeight = 23;
constexpr int kSwatchHeight = 21;
constexpr int kGap = 6;

TColor toTColor(const QColor& color)
{
    return static_cast<TColor>(color.red()) | static_cast<TColor>(color.green()) << 8 |
           static_cast<TColor>(color.blue()) << 16;
}

QStringList styleNames()
{
    QStringList names;
    for (const std::string& name : diagramStyleNames())
        names << QString::fromStdString(name);
    return names;
}

// A drop-down list whose open list is wide enough for its longest entry,
// however narrow the closed box is.
QComboBox* dropDown(QWidget* parent, const char* name, const QStringList& items)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    int widest = 0;
    for (const QString& item : items)
        widest = std::max(widest, box->fontMetrics().horizontalAdvance(item));
    box->view()->setMinimumWidth(widest + 2 * box->fontMetrics().averageCharWidth() + kGap);
    return box;
}

// A value the list does not offer (a pen 5 pixels wide set by a program)
// shows as the nearest entry.
void selectNearest(QComboBox& box, int index)
{
    box.setCurrentIndex(std::clamp(index, 0, box.count() - 1));
}

}  // namespace

ColorSwatch::ColorSwatch(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void ColorSwatch::setColor(TColor color)
{
    color_ = color;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(color_));
}

void ColorSwatch::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit leftPressed();
}

TFrlineprop::TFrlineprop(QWidget* parent) : QFrame(parent)
{
    setObjectName("TFrlineprop");
    resize(rowWidth, commHeight);

    Epretitle = new QLineEdit("** Title:", this);
    Epretitle->setObjectName("Epretitle");
    Epretitle->setReadOnly(true);
    Epretitle->setFocusPolicy(Qt::NoFocus);
    Etitle = new QLineEdit(this);
    Etitle->setObjectName("Etitle");
    for (QLineEdit* edit : {Epretitle, Etitle})
        edit->setAlignment(Qt::AlignCenter);
    CmBstyle = dropDown(this, "CmBstyle", styleNames());
    CmBpenstyle = dropDown(this, "CmBpenstyle", kPenStyles);
    CmBwidth = dropDown(this, "CmBwidth", kPenWidths);
    Scolor = new ColorSwatch(this);
    Scolor->setObjectName("Scolor");

    // Left to right, each control at its width, centred in the row's height.
    const std::pair<QWidget*, int> controls[] = {
        {Epretitle, 54}, {Etitle, 177}, {CmBstyle, 71}, {CmBpenstyle, 66}, {CmBwidth, 58}, {Scolor, 65},
    };
    int left = 8;
    for (const auto& [control, width] : controls) {
        const int height = control == Scolor ? kSwatchHeight : kControlHeight;
        control->setGeometry(left, (commHeight - height) / 2, width, height);
        left += width + kGap;
    }

    connect(CmBwidth, &QComboBox::activated, this, &TFrlineprop::CmBwidthChange);
    connect(Scolor, &ColorSwatch::leftPressed, this, &TFrlineprop::ScolorMouseDown);
}

void TFrlineprop::showDiagram(const TSingleDiagram& diagram)
{
    Etitle->setText(QString::fromStdString(diagram.title));
    Scolor->setColor(diagram.color);
    selectNearest(*CmBstyle, diagram.style);
    selectNearest(*CmBwidth, static_cast<int>(diagram.penWidth) - 1);
    selectNearest(*CmBpenstyle, diagram.penStyle);
    enablePenStyle();
}

void TFrlineprop::applyTo(Graph2D& graph, int index) const
{
    graph.setColor(Scolor->color(), index);
    graph.setPenWidth(static_cast<unsigned>(CmBwidth->currentIndex() + 1), index);
    graph.setDiagramStyle(static_cast<diagramStyle>(CmBstyle->currentIndex()), index);
    graph.setPenStyle(CmBpenstyle->currentIndex(), index);
    graph.setDiagramTitle(Etitle->text().toStdString(), index);
}

void TFrlineprop::CmBwidthChange()
{
    enablePenStyle();
    if (CmBwidth->currentIndex() > 0 && CmBpenstyle->currentIndex() > 0)
        msgDlgErr(this, "Different pen styles are not available for pen width>1");
}

void TFrlineprop::enablePenStyle()
{
    CmBpenstyle->setEnabled(CmBwidth->currentIndex() == 0);
}

void TFrlineprop::ScolorMouseDown()
{
    QColorDialog CDial(toQColor(Scolor->color()), this);
    CDial.setObjectName("CDial");
    if (CDial.exec() == QDialog::Accepted)
        Scolor->setColor(toTColor(CDial.selectedColor()));
}

}  // namespace grainex::ui
