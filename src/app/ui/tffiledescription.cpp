#include "app/ui/tffiledescription.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace grainex::ui {
namespace {

constexpr int kClientWidth = 438, kClientHeight = 166;
constexpr int kMemoHeight = 126;  // the buttons take the rest

}  // namespace

TFfiledescription::TFfiledescription(QWidget* owner) : QDialog(owner)
{
    setObjectName("Ffiledescription");
    setWindowTitle("File description");

    Memo = new QPlainTextEdit("Description:", this);
    Memo->setObjectName("Memo");
    Memo->setAccessibleName("description");
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Bok = new QPushButton("OK", this);
    Bok->setObjectName("Bok");
    Bok->setDefault(true);
    Bcancel = new QPushButton("Cancel", this);
    Bcancel->setObjectName("Bcancel");
    connect(Bok, &QPushButton::clicked, this, &QDialog::accept);
    connect(Bcancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QWidget(this);
    buttons->setFixedHeight(kClientHeight - kMemoHeight);
    auto* row = new QHBoxLayout(buttons);
    row->addStretch(1);
    row->addWidget(Bok);
    row->addWidget(Bcancel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Memo, 1);
    column->addWidget(buttons);
    resize(kClientWidth, kClientHeight);
}

std::vector<std::string> TFfiledescription::lines() const
{
    QStringList split = Memo->toPlainText().split('\n');
    if (split.size() > 1 && split.back().isEmpty())
        split.removeLast();
    std::vector<std::string> result;
    for (const QString& line : split)
        result.push_back(line.toStdString());
    return result;
}

// Centred on its owner each time it is shown.
void TFfiledescription::showEvent(QShowEvent* event)
{
    if (const QWidget* owner = parentWidget())
        move(owner->frameGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

}  // namespace grainex::ui
