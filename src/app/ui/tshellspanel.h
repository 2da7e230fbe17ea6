#pragma once
// The strip of sliders above the section table of the position-modification
// dialog. Its width stands for the grain radius: each section is a coloured
// band ending at the centre of its slider, and dragging a slider moves the
// section's outer radius. The geometry rules are those of model/shells_panel.h.
#include <QString>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace grainex::ui {

class TShellsPanel : public QWidget {
    Q_OBJECT
public:
    explicit TShellsPanel(QWidget* parent = nullptr);

    // Appends a slider and spreads all sliders evenly.
    void addSlider(const QString& title = {});
    // Replaces the sliders by n evenly spread ones.
    void addSliders(std::size_t count);
    // Removes the last slider while at least two remain, and spreads the rest.
    void removeLastSlider();
    // Places slider k at fractions[k] of the width (their count must match).
    void placeSliders(const std::vector<double>& fractions);
    void setTitle(std::size_t k, const QString& title);
    void setLabel(std::size_t k, const QString& label);

    std::size_t count() const { return centres_.size(); }
    const std::vector<double>& centres() const { return centres_; }
    QString title(std::size_t k) const { return sliders_.at(k).title; }
    QString label(std::size_t k) const { return sliders_.at(k).label; }
    // The band area below the sliders begins at this height.
    static int bandTop();

    // A slider moved by the user (its index); a double click on the band of a
    // section (its index and the point).
    std::function<void(std::size_t)> onShift;
    std::function<void(std::size_t, QPoint)> onDblClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct Slider {
        QString title, label;
    };
    void spreadEvenly();
    // The slider under the point, if any.
    std::optional<std::size_t> sliderAt(QPoint point) const;

    std::vector<Slider> sliders_;
    std::vector<double> centres_;
    int centresWidth_ = 0;  // the width the centres were laid out for
    std::optional<std::size_t> dragged_;
    QPoint lastPress_;
};

}  // namespace grainex::ui
