#pragma once
// The 2-D drawing surface the plot control paints on: integer pixels, y
// growing downwards. The desktop control and the batch plotter implement it
// on QPainter; tests may record the calls.
#include <memory>
#include <string>

#include "plot/graph2d.h"

namespace grainex {

struct CanvasFont {
    std::string face = "Arial";
    int pointSize = 8;
    bool bold = false;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void setPen(TColor color, int width, TPenStyle style) = 0;
    virtual void setBrush(TColor color) = 0;
    // No fill for the following shapes until the next setBrush.
    virtual void clearBrush() = 0;
    virtual void setFont(const CanvasFont& font) = 0;
    // Colour of text; the background behind text is the brush when one is set.
    virtual void setFontColor(TColor color) = 0;

    virtual void moveTo(int x, int y) = 0;
    virtual void lineTo(int x, int y) = 0;
    // Filled with the brush and outlined with the pen; right and bottom
    // exclusive.
    virtual void rectangle(int left, int top, int right, int bottom) = 0;
    virtual void ellipse(int left, int top, int right, int bottom) = 0;
    // Text with its top-left corner at (x, y).
    virtual void textOut(int x, int y, const std::string& text) = 0;
    // Text reading bottom to top, starting at (x, y).
    virtual void textOutRotated(int x, int y, const std::string& text) = 0;
    virtual int textWidth(const std::string& text) = 0;
    virtual int textHeight(const std::string& text) = 0;

    // An off-screen surface of the given size, later copied with drawCanvas.
    virtual std::unique_ptr<Canvas> createBitmap(int width, int height) = 0;
    virtual void drawCanvas(int x, int y, Canvas& bitmap) = 0;
};

}  // namespace grainex
