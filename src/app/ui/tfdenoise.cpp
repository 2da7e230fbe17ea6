#include "app/ui/tfdenoise.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>
#include <sstream>

#include "common/text_lines.h"
#include "common/ui/field_text.h"
#include "common/ui/message_boxes.h"

namespace grainex::ui {
namespace {

constexpr int kClientWidth = 683;
constexpr int kClientHeight = 384;  // below the menu bar
const char* const kFileFilter = "Experimental files (*.dat)";
const char* const kFilterNames[] = {"RBmovAvg", "RBsg23", "RBsg45"};

constexpr TColor kDataColor = 0x000080;      // maroon
constexpr TColor kSmoothedColor = 0x008000;  // green
constexpr unsigned kPenWidth = 2;

std::filesystem::path filePath(const QString& path)
{
    return std::filesystem::path(path.toStdString());
}

}  // namespace

TFdenoise::TFdenoise(QWidget* parent, const QString& dataDir) : QDialog(parent), folder_(dataDir)
{
    setObjectName("TFdenoise");
    setWindowTitle("Data denoising");

    auto* menuBar = new QMenuBar;
    QMenu* MFile = menuBar->addMenu("File");
    MFile->setObjectName("MFile");
    MIopen = MFile->addAction("Open", this, &TFdenoise::MIopenClick);
    MIopen->setObjectName("MIopen");
    MIsave = MFile->addAction("Save", this, &TFdenoise::MIsaveClick);
    MIsave->setObjectName("MIsave");

    graph = new TGraph2D;
    graph->setObjectName("graph");
    graph->setMinimumSize(200, 200);

    auto* form = new QVBoxLayout(this);
    form->setMenuBar(menuBar);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);
    form->addWidget(createControls());
    form->addWidget(graph, 1);
    resize(kClientWidth, kClientHeight + menuBar->sizeHint().height());
}

QWidget* TFdenoise::createControls()
{
    auto* panel = new QWidget;
    panel->setObjectName("Pcontrols");
    auto* row = new QHBoxLayout(panel);

    EhalfWidth = new QLineEdit("4");
    EhalfWidth->setObjectName("EhalfWidth");
    EhalfWidth->setMaximumWidth(EhalfWidth->fontMetrics().horizontalAdvance("0000000"));
    auto* label = new QLabel("(Kernel size-1)/2 ");
    label->setObjectName("LhalfWidth");
    label->setBuddy(EhalfWidth);
    row->addWidget(label);
    row->addWidget(EhalfWidth);
    row->addSpacing(EhalfWidth->fontMetrics().averageCharWidth() * 2);

    const auto filters = smoothingFilters();
    for (std::size_t i = 0; i < filters.size(); ++i) {
        auto* choice = new QRadioButton(filters[i].name);
        choice->setObjectName(kFilterNames[i]);
        choice->setChecked(i == filter_);
        connect(choice, &QRadioButton::clicked, this, [this, i] { filter_ = i; });
        row->addWidget(choice);
        filterChoices[i] = choice;
    }
    row->addStretch();

    Bcalculate = new QPushButton("&Calculate");
    Bcalculate->setObjectName("Bcalculate");
    Bcalculate->setEnabled(false);  // until data have been read
    Bcalculate->setAutoDefault(false);
    connect(Bcalculate, &QPushButton::clicked, this, &TFdenoise::BcalculateClick);
    row->addWidget(Bcalculate);
    return panel;
}

void TFdenoise::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (asked_)
        return;
    asked_ = true;
    // Once the window is on screen, so that the file dialog opens over it.
    QTimer::singleShot(0, this, &TFdenoise::MIopenClick);
}

QString TFdenoise::chooseFile(QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(this, mode == QFileDialog::AcceptOpen ? "Open" : "Save", folder_, kFileFilter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix("dat");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString chosen = dialog.selectedFiles().constFirst();
    folder_ = QFileInfo(chosen).absolutePath();
    return chosen;
}

void TFdenoise::MIopenClick()
{
    const QString path = chooseFile(QFileDialog::AcceptOpen);
    if (!path.isEmpty())
        openFile(path);
}

void TFdenoise::MIsaveClick()
{
    if (!haveSmoothedCurve())
        return;
    const QString path = chooseFile(QFileDialog::AcceptSave);
    if (!path.isEmpty())
        saveFile(path);
}

bool TFdenoise::haveSmoothedCurve()
{
    if (!smoothed_)
        msgDlgErr(this, "There are no denoised data to save yet: press \"Calculate\" first.");
    return smoothed_.has_value();
}

bool TFdenoise::openFile(const QString& path)
{
    std::string text, error;
    if (!readWholeFile(filePath(path), text, error)) {
        msgDlgErr(this, "Problem, couldn't open a file: " + path + "\n" + QString::fromStdString(error));
        return false;
    }
    std::istringstream in(std::move(text));
    data_ = {};
    smoothed_.reset();
    const bool read = readDenoiseData(in, data_);
    showData();
    if (!read)
        msgDlgErr(this, "An error occurred during reading, propably the wrong format ");
    return read;
}

void TFdenoise::showData()
{
    graph->divideGraph(1, 1);
    graph->insertData(data_.x, data_.y);
    graph->setPenWidth(kPenWidth);
    graph->setColor(kDataColor);
    graph->setDiagramTitle("data from file");
    graph->setAxisXTitle("x");
    graph->setAxisYTitle("y");
    graph->active().gridOn = true;
    graph->setMargin(stMargin{80, 60, 60, 60});
    Graph2D::setFloatFormat(5, 5);
    graph->update();
    Bcalculate->setEnabled(true);
}

void TFdenoise::BcalculateClick()
{
    // A half-width that is no whole number leaves the plot as it was.
    std::string error;
    const auto halfWidth = halfWidthFromText(text(EhalfWidth), error);
    if (!halfWidth) {
        msgDlgErr(this, qtext(error));
        return;
    }
    if (graph->diagramCount() > 1)
        graph->removeDiagram(1);  // the previous smoothed curve
    const SmoothingFilter& filter = smoothingFilters()[filter_];
    smoothed_ = denoisedSeries(data_, *halfWidth, filter.kernel);
    graph->insertData(smoothed_->x, smoothed_->y);
    graph->setPenWidth(kPenWidth);
    graph->setColor(kSmoothedColor);
    graph->active().gridOn = true;
    graph->setDiagramTitle(denoisedTitle(filter.name, *halfWidth));
    graph->update();
}

bool TFdenoise::saveFile(const QString& path)
{
    if (!haveSmoothedCurve())
        return false;
    std::string error;
    if (saveDenoised(filePath(path), *smoothed_, error))
        return true;
    msgDlgErr(this, "Problem, couldn't open a file: " + path + (error.empty() ? QString() : "\n" + qtext(error)));
    return false;
}

}  // namespace grainex::ui
