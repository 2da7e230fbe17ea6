#pragma once
// A canvas that remembers what the plot control drew on it, with fixed text
// metrics: every character 6 pixels wide, every line of text 10 high.
#include <memory>
#include <string>
#include <vector>

#include "plot/canvas.h"

namespace grainex::test {

struct PenState {
    TColor color = clBlack;
    int width = 1;
    TPenStyle style = psSolid;
};

struct RecordedLine {
    int x1, y1, x2, y2;
    PenState pen;
};

struct RecordedShape {
    int left, top, right, bottom;
    PenState pen;
    bool filled;
    TColor brush;
};

struct RecordedText {
    int x, y;
    std::string text;
    bool rotated;
    CanvasFont font;
    TColor color;
    bool onBrush;
    TColor brush;
};

class RecordingCanvas;

// A bitmap copied onto the canvas at (x, y), with what was drawn on it.
struct RecordedBitmap {
    int x, y;
    std::shared_ptr<const RecordingCanvas> content;
};

class RecordingCanvas : public Canvas {
public:
    static constexpr int charWidth = 6;
    static constexpr int lineHeight = 10;

    void setPen(TColor color, int width, TPenStyle style) override { pen = {color, width, style}; }
    void setBrush(TColor color) override
    {
        brushOn = true;
        brush = color;
    }
    void clearBrush() override { brushOn = false; }
    void setFont(const CanvasFont& f) override { font = f; }
    void setFontColor(TColor color) override { fontColor = color; }

    void moveTo(int x, int y) override
    {
        penX = x;
        penY = y;
    }
    void lineTo(int x, int y) override
    {
        lines.push_back({penX, penY, x, y, pen});
        penX = x;
        penY = y;
    }
    void rectangle(int left, int top, int right, int bottom) override
    {
        rectangles.push_back({left, top, right, bottom, pen, brushOn, brush});
    }
    void ellipse(int left, int top, int right, int bottom) override
    {
        ellipses.push_back({left, top, right, bottom, pen, brushOn, brush});
    }
    void textOut(int x, int y, const std::string& text) override
    {
        texts.push_back({x, y, text, false, font, fontColor, brushOn, brush});
    }
    void textOutRotated(int x, int y, const std::string& text) override
    {
        texts.push_back({x, y, text, true, font, fontColor, brushOn, brush});
    }
    int textWidth(const std::string& text) override { return charWidth * static_cast<int>(text.size()); }
    int textHeight(const std::string&) override { return lineHeight; }

    std::unique_ptr<Canvas> createBitmap(int w, int h) override;
    void drawCanvas(int x, int y, Canvas& bitmap) override;

    // The text drawn with exactly this content; null when none was.
    const RecordedText* findText(const std::string& text) const
    {
        for (const RecordedText& t : texts)
            if (t.text == text)
                return &t;
        return nullptr;
    }

    std::vector<RecordedLine> lines;
    std::vector<RecordedShape> rectangles;
    std::vector<RecordedShape> ellipses;
    std::vector<RecordedText> texts;
    std::vector<RecordedBitmap> bitmaps;
    int bitmapWidth = 0;
    int bitmapHeight = 0;

private:
    PenState pen;
    bool brushOn = false;
    TColor brush = clWhite;
    CanvasFont font;
    TColor fontColor = clBlack;
    int penX = 0;
    int penY = 0;
};

inline std::unique_ptr<Canvas> RecordingCanvas::createBitmap(int w, int h)
{
    auto bitmap = std::make_unique<RecordingCanvas>();
    bitmap->bitmapWidth = w;
    bitmap->bitmapHeight = h;
    return bitmap;
}

inline void RecordingCanvas::drawCanvas(int x, int y, Canvas& bitmap)
{
    bitmaps.push_back({x, y, std::make_shared<RecordingCanvas>(dynamic_cast<RecordingCanvas&>(bitmap))});
}

}  // namespace grainex::test
