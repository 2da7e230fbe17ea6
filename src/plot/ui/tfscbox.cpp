#include "plot/ui/tfscbox.h"

#include <QPushButton>
#include <QScrollArea>

namespace grainex::ui {

int TFscbox::choice = 0;

namespace {
constexpr int kClientWidth = 300;
constexpr int kClientHeight = 164;
constexpr int kBoxHeight = 126;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kGap = 6;
}  // namespace

TFscbox::TFscbox(QWidget* owner, const std::vector<std::pair<QString, TColor>>& series)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName("Fscbox");
    setWindowTitle("Choose the reference diagram");
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kClientWidth, kClientHeight);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("ScrollBox");
    scroll->setGeometry(0, 0, kClientWidth, kBoxHeight);
    auto* box = new QWidget;
    box->setAutoFillBackground(true);
    QPalette white = box->palette();
    white.setColor(QPalette::Window, Qt::white);
    box->setPalette(white);
    const int count = static_cast<int>(series.size());
    box->resize(kClientWidth - 2 * scroll->frameWidth(), std::max(kBoxHeight - 4, (count + 1) * kItemStep));
    for (int i = 0; i < count; ++i) {
        auto* button = new TRadioButtonColor(series[static_cast<std::size_t>(i)].first,
                                             series[static_cast<std::size_t>(i)].second, box);
        button->tag = i;
        button->setGeometry(kItemLeft, kItemStep * i, box->width() - 2 * kItemLeft, kItemStep);
        connect(button, &QRadioButton::toggled, this, [i](bool on) {
            if (on)
                choice = i;
        });
        buttons_.push_back(button);
    }
    if (!buttons_.empty())
        buttons_.back()->setChecked(true);
    scroll->setWidget(box);

    auto* Bok = new QPushButton("OK", this);
    Bok->setObjectName("Bok");
    Bok->setDefault(true);
    auto* Bcancel = new QPushButton("Cancel", this);
    Bcancel->setObjectName("Bcancel");
    const int top = kClientHeight - kButtonHeight - kGap;
    Bcancel->setGeometry(kClientWidth - kButtonWidth - kGap, top, kButtonWidth, kButtonHeight);
    Bok->setGeometry(kClientWidth - 2 * (kButtonWidth + kGap), top, kButtonWidth, kButtonHeight);
    connect(Bok, &QPushButton::clicked, this, &QDialog::accept);
    connect(Bcancel, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace grainex::ui
