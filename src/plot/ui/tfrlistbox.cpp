#include "plot/ui/tfrlistbox.h"

#include <QEvent>

namespace grainex::ui {
namespace {

void setBold(QWidget& item, bool bold)
{
    QFont font = item.font();
    font.setBold(bold);
    item.setFont(font);
}

}  // namespace

TFrListBox::TFrListBox(QWidget* parent) : QScrollArea(parent), box_(new QWidget)
{
    setObjectName("FrListBox");
    box_->setObjectName("ScrollBox");
    box_->setAutoFillBackground(true);
    QPalette cream = box_->palette();
    cream.setColor(QPalette::Window, QColor(0xFF, 0xFB, 0xF0));
    box_->setPalette(cream);
    box_->installEventFilter(this);
    setWidget(box_);
    setWidgetResizable(true);

    PMchecklist = new QMenu(this);
    PMchecklist->setObjectName("PMchecklist");
    QAction* remove = PMchecklist->addAction("Remove selected");
    remove->setObjectName("MIremoveSelected");
    connect(remove, &QAction::triggered, this, &TFrListBox::removeSelectedRequested);
    box_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box_, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { PMchecklist->popup(box_->mapToGlobal(at)); });
}

void TFrListBox::addItem(const QString& caption, TColor color)
{
    auto* item = new TCheckBoxColor(caption, color, box_);
    item->tag = static_cast<int>(items_.size());
    item->setChecked(true);
    item->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(item, &QWidget::customContextMenuRequested, this,
            [this, item](QPoint at) { PMchecklist->popup(item->mapToGlobal(at)); });
    connect(item, &QCheckBox::clicked, this, [this, item] { itemOnChange(item->tag); });
    items_.push_back(item);
    layoutItems();
    item->show();
}

void TFrListBox::removeItem(int index)
{
    if (index < 0 || index >= static_cast<int>(items_.size()))
        return;
    TCheckBoxColor* item = items_[static_cast<std::size_t>(index)];
    if (item == emphasised_)
        emphasised_ = nullptr;
    items_.erase(items_.begin() + index);
    delete item;
    for (std::size_t k = 0; k < items_.size(); ++k)
        items_[k]->tag = static_cast<int>(k);
    layoutItems();
}

void TFrListBox::setItemCaption(int index, const QString& caption)
{
    if (index >= 0 && index < static_cast<int>(items_.size()))
        items_[static_cast<std::size_t>(index)]->setText(caption);
}

void TFrListBox::setItemColor(int index, TColor color)
{
    if (index >= 0 && index < static_cast<int>(items_.size()))
        items_[static_cast<std::size_t>(index)]->setColor(color);
}

void TFrListBox::clearSelection()
{
    selected_ = -1;
}

void TFrListBox::itemOnChange(int index)
{
    selected_ = index;
    TCheckBoxColor* item = items_[static_cast<std::size_t>(index)];
    if (emphasised_)
        setBold(*emphasised_, false);
    setBold(*item, true);
    emphasised_ = item;
    emit itemChanged(index, item->isChecked());
}

// Item k at (10, 20·k), as wide as the box less 20 pixels.
void TFrListBox::layoutItems()
{
    box_->setMinimumHeight(static_cast<int>(items_.size()) * kItemStep);
    for (std::size_t k = 0; k < items_.size(); ++k)
        items_[k]->setGeometry(kItemLeft, static_cast<int>(k) * kItemStep, box_->width() - 2 * kItemLeft, kItemStep);
}

bool TFrListBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == box_ && event->type() == QEvent::Resize)
        layoutItems();
    return QScrollArea::eventFilter(watched, event);
}

}  // namespace grainex::ui
