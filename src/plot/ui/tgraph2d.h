#pragma once
// The plot control as a widget: the control's data and operations (Graph2D)
// painted with QPainter, its events as signals.
#include <QImage>
#include <QWidget>

#include "plot/graph2d.h"

namespace grainex::ui {

class TGraph2D : public QWidget, public Graph2D {
    Q_OBJECT
public:
    explicit TGraph2D(QWidget* parent = nullptr);

    // The picture as it is painted on screen, at the control's size.
    QImage toImage();

signals:
    void graphTitleChanged();
    void diagramTitleChanged(int index);
    void diagramColorChanged(int index);
    void afterInsertData();
    void diagramRemoved();
    void painted();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace grainex::ui
