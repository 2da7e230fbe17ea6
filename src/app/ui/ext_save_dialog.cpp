#include "app/ui/ext_save_dialog.h"

#include <QGridLayout>
#include <QRegularExpression>

namespace grainex::ui {
namespace {

constexpr int kLongestName = 259;  // characters of the initial file name

}  // namespace

void FileDescription::edit()
{
    if (!form_)
        form_ = new TFfiledescription(owner_);
    fd_ = form_->exec() == QDialog::Accepted;
}

std::vector<std::string> FileDescription::lines() const
{
    return fd_ && form_ ? form_->lines() : std::vector<std::string>();
}

ExtSaveDialog::ExtSaveDialog(QWidget* owner, FileDescription& description) : QFileDialog(owner)
{
    setObjectName("ExtSaveDialog");
    setWindowTitle("Save As");
    setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    followFilterExtension(*this);

    BaddDescription = new QPushButton("Add description to file ", this);
    BaddDescription->setObjectName("BaddDescription");
    BaddDescription->setAutoDefault(false);
    connect(BaddDescription, &QPushButton::clicked, this, [&description] { description.edit(); });
    // Below the name and type rows, under their fields.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(BaddDescription, grid->rowCount(), 1, Qt::AlignLeft);
}

bool ExtSaveDialog::Execute(QString& name)
{
    selectFile(name.left(kLongestName));
    if (exec() != QDialog::Accepted || selectedFiles().isEmpty())
        return false;
    name = selectedFiles().constFirst();
    return true;
}

void followFilterExtension(QFileDialog& dialog)
{
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        static const QRegularExpression single(R"(\(\*\.(\w+)\)$)");
        if (const QRegularExpressionMatch match = single.match(filter); match.hasMatch())
            dialog.setDefaultSuffix(match.captured(1));
    });
}

}  // namespace grainex::ui
