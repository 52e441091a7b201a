#pragma once

// The skins the paint benchmark times and the pixel proof paints: a
// picture of the skin's own size and items tiled over it.

#include "editor/model/item.h"
#include "editor/model/paint.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <deque>

// A picture of the skin's own size, shown stretched as the picture control
// does.
inline QImage skinPicture()
{
    QImage picture(1280, 720, QImage::Format_RGB32);
    QPainter p(&picture);
    QLinearGradient g(0, 0, 1280, 720);
    g.setColorAt(0, QColor(30, 30, 50));
    g.setColorAt(1, QColor(120, 140, 170));
    p.fillRect(picture.rect(), g);
    return picture;
}

// A skin as the canvas sees it, preview and names on, white big dots; the
// items keep their addresses.
struct PaintScene
{
    static constexpr const char *kNames[] = {"Volume Buttons", "Pad (A-B)", "Keys", "Style Selection Buttons",
                                             "Tempo", "Joystick"};

    std::deque<TItem> items;
    TPaintInput input;

    PaintScene(QSize canvas, int screenW, int screenH)
    {
        input.Picture = QSize(1280, 720);
        input.Canvas = canvas;
        input.Grid.ScreenW = screenW;
        input.Grid.ScreenH = screenH;
        input.TabOn = false;
        input.Preview = true;
        input.PreviewText = true;
        input.Dot = 3;
        input.Grid.GlobalLedX = 80;
        input.Grid.GlobalLedY = 76;
        input.Grid.GlobalLedW = 10;
        input.Grid.GlobalLedH = 10;
    }

    // Item I of W x H cells, all of them shown and lit; every seventh one
    // selected.
    TItem &add(int i, int x1, int y1, int x2, int y2, int w, int h)
    {
        TItem &item = items.emplace_back();
        item.Name = kNames[i % 6];
        item.W = w;
        item.H = h;
        item.Max = item.Count = item.LEDs = w * h;
        item.Sub = 1 + i % 3;
        item.X1 = x1;
        item.Y1 = y1;
        item.X2 = x2;
        item.Y2 = y2;
        input.Rows.push_back({&item, true, i % 7 == 0});
        return item;
    }
};

// Items of 4 x 4 cells tiled in rows of Columns touching items of Width x
// Height blocks, every Wider-th one block wider so that it overlaps its
// neighbour: the overlaps grow with the count.
inline PaintScene tiledScene(QSize canvas, int count, int columns, int width, int height, int screenW,
                             int screenH, int wider = 25)
{
    PaintScene scene(canvas, screenW, screenH);
    for (int i = 0; i < count; ++i) {
        const int x = (i % columns) * width, y = (i / columns) * height;
        scene.add(i, x, y, x + width + (i % wider == 0 ? 1 : 0), y + height, 4, 4);
    }
    scene.input.ItemIndex = std::min(42, count - 1);
    return scene;
}
