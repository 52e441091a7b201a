/*
 * Paints a busy image that comes out the same on every run: a dark vertical gradient, random
 * ellipses and rounded rectangles, then per-pixel noise, all drawn from one generator with a fixed
 * seed.
 */
#pragma once

// The skin picture of the benchmarks that open skins: a busy picture, so
// that decoding costs what a real panel photo costs.

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

#include <cstdint>

inline QImage panelPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0, QColor(70, 72, 78));
    g.setColorAt(1, QColor(30, 32, 36));
    p.fillRect(image.rect(), g);
    QRandomGenerator random(7);
    // One shape per 2000 pixels, with the product taken in 64 bits so large sizes cannot overflow
    // int; 1250 x 800 gives 500 shapes.
    const int shapes = int(int64_t(width) * height / 2000);
    for (int i = 0; i < shapes; ++i) {
        const QColor c(random.bounded(256), random.bounded(256), random.bounded(256));
        p.setPen(c.darker());
        p.setBrush(c);
        const int x = random.bounded(width), y = random.bounded(height);
        if (i % 2)
            p.drawRoundedRect(x, y, 20 + random.bounded(80), 20 + random.bounded(60), 6, 6);
        else
            p.drawEllipse(QPoint(x, y), 10 + random.bounded(40), 10 + random.bounded(40));
    }
    // The painter is ended first, so its drawing is complete before the scan lines are written
    // directly.
    p.end();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Noise runs from -8 to 8 and is added equally to all three channels, clamped to
            // 0..255; red 250 plus 8 gives 255.
            const int n = int(random.bounded(17)) - 8;
            const QRgb v = line[x];
            line[x] = qRgb(qBound(0, qRed(v) + n, 255), qBound(0, qGreen(v) + n, 255), qBound(0, qBlue(v) + n, 255));
        }
    }
    return image;
}
