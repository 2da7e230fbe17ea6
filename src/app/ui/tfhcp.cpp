#include "app/ui/tfhcp.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QVBoxLayout>

#include "common/number_text.h"
#include "common/ui/field_text.h"
#include "common/ui/message_boxes.h"
#include "model/hcp_sequence_file.h"

namespace grainex::ui {
namespace {

constexpr int kClientWidth = 600, kClientHeight = 420;
constexpr int kToneMs = 200;
const char* const kSequenceFilter = "Sequence file (*.sqq)";
const char* const kParamNames[] = {"Elhcpa", "Elhcpc", "Eca", "Eclp"};
const char* const kParamCaptions[] = {"hcp l.p. a", "hcp l.p. c", "c/a", "Eclp"};
const char* const kFixedNames[] = {"RBhlpa", "RBhlpc", "RBhlpca", "RBeclp"};
// The periodic patterns, in the order of their buttons, and the buttons' tags.
const std::pair<const char*, int> kPatterns[] = {{"AB", 1}, {"ABC", 0}, {"ABAC", 2}, {"ABCACB", 3}};

template <typename W> W* named(W* widget, const char* name, const QString& accessibleName)
{
    widget->setObjectName(name);
    widget->setAccessibleName(accessibleName.trimmed());
    return widget;
}

QLabel* label(const QString& caption, const char* name)
{
    return named(new QLabel(caption), name, caption);
}

// The character a key types, backspace as kBackspace; none for keys that type
// nothing (arrows, Delete, shortcuts), which the fields handle as usual.
std::optional<char> typedChar(const QKeyEvent& key)
{
    if (key.key() == Qt::Key_Backspace)
        return kBackspace;
    const QString typed = key.text();
    if (typed.size() != 1 || !typed[0].isPrint() || key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return std::nullopt;
    const char16_t unit = typed[0].unicode();
    return unit < 0x80 ? static_cast<char>(unit) : '\x7f';
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

}  // namespace

TFhcp::TFhcp(QWidget* parent, StHcpPrm& prm, StGrainPrm& grain)
    : QDialog(parent), prm_(prm), grain_(grain),
      host_(*this, {[](const std::string&) {}, [this](const std::string& message) { showError(message); }})
{
    setObjectName("TFhcp");
    setWindowTitle("Create hcp structure");

    BOK = named(new QPushButton("OK"), "BOK", "OK");
    BOK->setDefault(true);
    BCancel = named(new QPushButton("Cancel"), "BCancel", "Cancel");
    auto* answers = new QHBoxLayout;
    answers->addStretch(1);
    answers->addWidget(BOK);
    answers->addWidget(BCancel);

    auto* top = new QHBoxLayout;
    top->addWidget(createParameters());
    top->addWidget(createGenerators(), 1);
    auto* form = new QVBoxLayout(this);
    form->addLayout(top);
    form->addWidget(createSequence());
    form->addStretch(1);
    form->addLayout(answers);

    connect(BOK, &QPushButton::clicked, this, &TFhcp::BOKClick);
    connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
    showOpening(openHcpDialog(prm_, grain_));
    resize(kClientWidth, kClientHeight);
}

QWidget* TFhcp::createParameters()
{
    auto* box = named(new QGroupBox("Lattice parameters"), "GBparams", "Lattice parameters");
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel("fixed"), 0, 0);
    for (int p = 0; p < 4; ++p) {
        fixedChoices[p] = named(new QRadioButton, kFixedNames[p], QString("keep ") + kParamCaptions[p] + " fixed");
        params[p] = named(new QLineEdit, kParamNames[p], kParamCaptions[p]);
        params[p]->setMaximumWidth(100);
        params[p]->installEventFilter(this);
        grid->addWidget(fixedChoices[p], p + 1, 0);
        grid->addWidget(new QLabel(kParamCaptions[p]), p + 1, 1);
        grid->addWidget(params[p], p + 1, 2);
        const auto param = static_cast<HcpParam>(p);
        connect(fixedChoices[p], &QRadioButton::toggled, this, [this, param](bool checked) {
            if (checked)
                selectFixed(param);
        });
        connect(params[p], &QLineEdit::textEdited, this, [this, param] { paramEdited(param); });
    }
    Eprc = named(new QLineEdit, "Eprc", "u (%)");
    Eprc->setMaximumWidth(100);
    Eprc->installEventFilter(this);
    grid->addWidget(new QLabel("u (%)"), 5, 1);
    grid->addWidget(Eprc, 5, 2);
    ChBsubnet = named(new QCheckBox("sublattice"), "ChBsubnet", "sublattice");
    ChBcut = named(new QCheckBox("circular cross section"), "ChBcut", "circular cross section");
    grid->addWidget(ChBsubnet, 6, 0, 1, 3);
    grid->addWidget(ChBcut, 7, 0, 1, 3);
    connect(ChBsubnet, &QCheckBox::toggled, Eprc, &QWidget::setEnabled);
    return box;
}

QWidget* TFhcp::createSequence()
{
    auto* panel = new QWidget;
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    // One letter a column: the ± line's marks stand between the letters they compare.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    Ess = named(new QLineEdit, "Ess", "layers sequence");
    Epm = named(new QLineEdit, "Epm", "the ± line");
    Epm->setReadOnly(true);
    Epm->setFocusPolicy(Qt::NoFocus);
    for (QLineEdit* line : {Ess, Epm})
        line->setFont(fixed);
    Epm->setTextMargins(QFontMetrics(fixed).horizontalAdvance('A') / 2, 0, 0, 0);
    Ess->installEventFilter(this);
    Ess->setContextMenuPolicy(Qt::CustomContextMenu);
    MIload = new QAction("Load sequence from file", this);
    MIload->setObjectName("MIload");
    MIsave = new QAction("Save sequence to file", this);
    MIsave->setObjectName("MIsave");
    connect(Ess, &QLineEdit::textChanged, this, &TFhcp::showSequence);
    connect(Ess, &QWidget::customContextMenuRequested, this, &TFhcp::EssContextMenu);
    connect(MIload, &QAction::triggered, this, &TFhcp::MIloadClick);
    connect(MIsave, &QAction::triggered, this, &TFhcp::MIsaveClick);

    Lstacksize = label("0", "Lstacksize");
    Lminsizetit = label("Minimum number of layers:", "Lminsizetit");
    Lminsizeval = label("0", "Lminsizeval");
    LnearCenterTit = label("Layer sequence near the center:", "LnearCenterTit");
    Labcnearcenter = label("", "Labcnearcenter");
    Labcnearcenter->setFont(fixed);
    for (QLabel* clickable : {LnearCenterTit, Labcnearcenter}) {
        clickable->setCursor(Qt::PointingHandCursor);
        clickable->installEventFilter(this);
    }
    grid->addWidget(new QLabel("layers sequence (only A,B and C letters are allowed)"), 0, 0, 1, 6);
    grid->addWidget(Ess, 1, 0, 1, 6);
    grid->addWidget(Epm, 2, 0, 1, 6);
    grid->addWidget(new QLabel("Number of layers:"), 3, 0);
    grid->addWidget(Lstacksize, 3, 1);
    grid->addWidget(Lminsizetit, 3, 2);
    grid->addWidget(Lminsizeval, 3, 3);
    grid->addWidget(LnearCenterTit, 3, 4);
    grid->addWidget(Labcnearcenter, 3, 5);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);
    return panel;
}

QWidget* TFhcp::createGenerators()
{
    auto* box = named(new QGroupBox("Define sequence"), "GBdefine", "Define sequence");
    auto* grid = new QGridLayout(box);
    Elayers = named(new QLineEdit("24"), "Elayers", "Number of layers");
    Elayers->setMaximumWidth(80);
    grid->addWidget(new QLabel("Number of layers"), 0, 0, 1, 2);
    grid->addWidget(Elayers, 0, 2, 1, 2);
    for (std::size_t i = 0; i < periodicButtons.size(); ++i) {
        const auto [pattern, tag] = kPatterns[i];
        // Named after their patterns: BAB, BABC, BABAC, BABCACB.
        periodicButtons[i] = named(new QPushButton(pattern), (std::string("B") + pattern).c_str(), pattern);
        periodicButtons[i]->setProperty("tag", tag);
        grid->addWidget(periodicButtons[i], 1, static_cast<int>(i));
        connect(periodicButtons[i], &QPushButton::clicked, this,
                [this, p = std::string(pattern)] { periodicClick(p); });
    }
    Bshort = named(new QPushButton("Short (ABC)"), "Bshort", "Short (ABC)");
    Estacks = named(new QLineEdit, "Estacks", "short notation");
    Bzhdanov = named(new QPushButton("Zhdanov (1,2,3)"), "Bzhdanov", "Zhdanov (1,2,3)");
    Estacks123 = named(new QLineEdit, "Estacks123", "Zhdanov notation");
    Estacks123->installEventFilter(this);
    grid->addWidget(Bshort, 2, 0, 1, 2);
    grid->addWidget(Estacks, 2, 2, 1, 2);
    grid->addWidget(Bzhdanov, 3, 0, 1, 2);
    grid->addWidget(Estacks123, 3, 2, 1, 2);
    grid->setRowStretch(4, 1);
    connect(Bshort, &QPushButton::clicked, this, &TFhcp::BshortClick);
    connect(Bzhdanov, &QPushButton::clicked, this, &TFhcp::BzhdanovClick);
    return box;
}

void TFhcp::showOpening(const HcpOpening& opening)
{
    Estacks->setText(qtext(prm_.stackTemplate));
    Estacks123->setText(qtext(prm_.template123));
    for (std::size_t p = 0; p < params.size(); ++p)
        params[p]->setText(qtext(opening.params[p]));
    Eprc->setText(qtext(opening.u));
    ChBsubnet->setChecked(prm_.sublattice);
    Eprc->setEnabled(prm_.sublattice);
    sphereLayers_ = opening.sphereLayers;
    Lminsizetit->setText(qtext(opening.sizeCaption));
    Lminsizeval->setText(qtext(opening.sizeValue));
    ChBcut->setChecked(prm_.circular);
    ChBcut->setEnabled(!sphereLayers_);
    Elayers->setEnabled(!sphereLayers_);
    if (!sphereLayers_)
        Elayers->setText(QString::number(prm_.numOfLayers));
    Ess->setText(qtext(opening.sequence));
    showSequence();
    fixedChoices[static_cast<std::size_t>(opening.fixedValue)]->setChecked(true);
    selectFixed(static_cast<HcpParam>(opening.fixedValue));
}

void TFhcp::selectFixed(HcpParam fixed)
{
    for (std::size_t p = 0; p < params.size(); ++p) {
        QLineEdit* field = params[p];
        const bool held = p == static_cast<std::size_t>(fixed);
        field->setEnabled(!held);
        QPalette palette = field->palette();
        palette.setColor(QPalette::Disabled, QPalette::Base, palette.color(QPalette::Button));
        field->setPalette(palette);
    }
    prm_.fixedValue = fixed;
}

void TFhcp::paramEdited(HcpParam edited)
{
    HcpParamTexts texts;
    for (std::size_t p = 0; p < params.size(); ++p)
        texts[p] = text(params[p]);
    const HcpParamEdit edit = editHcpParam(texts, static_cast<HcpParam>(prm_.fixedValue), edited);
    if (!edit.error.empty()) {
        showError(edit.error);
        return;
    }
    // setText emits no textEdited: the written fields start no edit of their own.
    for (std::size_t p = 0; p < params.size(); ++p)
        if (p != static_cast<std::size_t>(edited) && edit.params[p] != texts[p]) {
            params[p]->setText(qtext(edit.params[p]));
            params[p]->setCursorPosition(0);
        }
    if (edit.lattPrm)
        grain_.lattPrm = *edit.lattPrm;
}

void TFhcp::showSequence()
{
    const SequenceView view = sequenceView(text(Ess), sphereLayers_.value_or(0), text(params[kHcpC]));
    Lstacksize->setText(qtext(view.length));
    Epm->setText(qtext(view.plusMinus));
    Labcnearcenter->setText(
        Ess->text().mid(static_cast<qsizetype>(view.nearCentre.start), static_cast<qsizetype>(view.nearCentre.length)));
    if (!sphereLayers_) {
        Lminsizeval->setText(qtext(view.height));
        return;
    }
    const QColor colour = view.mark == SequenceView::Over   ? Qt::red
                          : view.mark == SequenceView::Full ? Qt::darkGreen
                                                            : palette().color(QPalette::Text);
    for (QWidget* shown : std::initializer_list<QWidget*>{Ess, Epm, Lstacksize})
        setTextColour(shown, colour);
}

// Selects in the sequence the letters the label shows.
void TFhcp::showNearCentre()
{
    const NearCentre centre = nearCentre(static_cast<std::size_t>(Ess->text().size()));
    Ess->setFocus();
    Ess->setSelection(static_cast<int>(centre.start), static_cast<int>(centre.length));
}

bool TFhcp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && (watched == LnearCenterTit || watched == Labcnearcenter)) {
        showNearCentre();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const std::optional<char> key = typedChar(*static_cast<QKeyEvent*>(event));
    if (!key)
        return false;
    if (watched == Ess)
        return sequenceKeyPressed(*key);
    if (watched == Estacks123)
        return !zhdanovKeyAccepted(*key);
    return !parameterKeyAccepted(*key);
}

bool TFhcp::sequenceKeyPressed(char key)
{
    const SequenceKey k = sequenceKey(key, static_cast<std::size_t>(Ess->text().size()), sphereLayers_);
    if (k.action == SequenceKey::Insert)
        Ess->insert(QString(QChar(k.letter)));
    else if (k.action == SequenceKey::Delete)
        Ess->backspace();
    else
        host_.warningTone(k.toneHz, kToneMs);
    return true;
}

void TFhcp::periodicClick(const std::string& pattern)
{
    std::string error;
    const auto a = parseNumber(text(params[kHcpA])), c = parseNumber(text(params[kHcpC]));
    // A sphere's count follows the lattice; a cylinder's is the typed one.
    if (sphereLayers_ && !(a && c)) {
        showError(conversionError(text(params[a ? kHcpC : kHcpA])));
        return;
    }
    const auto count = periodicLayerCount(grain_, a.value_or(0), c.value_or(0), text(Elayers), error);
    if (!count) {
        showError(error);
        return;
    }
    if (!sphereLayers_)
        prm_.numOfLayers = static_cast<std::int32_t>(*count);
    Ess->setText(qtext(idealSeq(pattern, *count)));
}

void TFhcp::BshortClick()
{
    takeSequence(shortNotationSequence(text(Estacks), sphereLayers_));
}

void TFhcp::BzhdanovClick()
{
    takeSequence(zhdanovSequence(text(Estacks123)));
}

void TFhcp::takeSequence(const SequenceResult& result)
{
    if (result.ok())
        Ess->setText(qtext(result.sequence));
    else
        showError(result.error);
}

void TFhcp::EssContextMenu(const QPoint& pos)
{
    std::unique_ptr<QMenu> menu(Ess->createStandardContextMenu());
    QAction* first = menu->actions().value(0);
    menu->insertAction(first, MIload);
    menu->insertAction(first, MIsave);
    menu->insertSeparator(first);
    menu->exec(Ess->mapToGlobal(pos));
}

namespace {

QString chooseSequenceFile(QWidget* parent, QFileDialog::AcceptMode mode)
{
    const bool open = mode == QFileDialog::AcceptOpen;
    QFileDialog dialog(parent, open ? "Load sequence from file" : "Save sequence to file", {}, kSequenceFilter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix("sqq");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace

void TFhcp::MIloadClick()
{
    const QString path = chooseSequenceFile(this, QFileDialog::AcceptOpen);
    if (!path.isEmpty())
        loadFile(path);
}

void TFhcp::MIsaveClick()
{
    const QString path = chooseSequenceFile(this, QFileDialog::AcceptSave);
    if (!path.isEmpty())
        saveFile(path);
}

bool TFhcp::loadFile(const QString& path)
{
    std::string sequence;
    if (!loadSequenceFile(path.toStdString(), sequence, host_))
        return false;
    Ess->setText(qtext(sequence));
    return true;
}

bool TFhcp::saveFile(const QString& path)
{
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    return saveSequenceFile(path.toStdString(), text(Ess),
                            locale.toString(now.date(), QLocale::ShortFormat).toStdString(),
                            locale.toString(now.time(), QLocale::ShortFormat).toStdString(), host_);
}

void TFhcp::BOKClick()
{
    HcpDialogFields fields;
    for (std::size_t p = 0; p < params.size(); ++p)
        fields.params[p] = text(params[p]);
    fields.u = text(Eprc);
    fields.sequence = text(Ess);
    fields.stackTemplate = text(Estacks);
    fields.template123 = text(Estacks123);
    fields.circular = ChBcut->isChecked();
    fields.sublattice = ChBsubnet->isChecked();
    const std::string refusal = acceptHcpDialog(fields, grain_, prm_);
    if (!refusal.empty()) {
        showError(refusal);
        return;
    }
    // A sphere's sequence has been cut to its layers.
    Ess->setText(qtext(prm_.sequence));
    accept();
}

void TFhcp::showError(const std::string& message)
{
    msgDlgErr(this, qtext(message));
}

}  // namespace grainex::ui
