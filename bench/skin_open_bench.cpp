// Opening a skin of 2,000 item lines with a 4000 x 1500 JPEG beside it
// (reading the lines, parsing them against the catalogue, loading the
// picture), measured next to decoding that JPEG alone. The last line printed
// is the ratio of the two; the aim is at most 1.15.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <map>

#include "editor/model/skin_file.h"

namespace {

struct Fixture
{
    QTemporaryDir dir;
    std::string skinPath;
    TCatalogue catalogue;

    Fixture()
    {
        skinPath = dir.filePath(QStringLiteral("bench.Skin")).toStdString();
        TStringList catalogueLines;
        for (int code = 1; code <= 60; ++code)
            catalogueLines.Add(std::to_string(code) + ": Item " + std::to_string(code) + ": 16, 4, 4, 0, 0, 0, 0, 8");
        catalogue = ReadCatalogue(catalogueLines).Catalogue;

        TStringList skin;
        skin.Add(kSkinHeader);
        skin.Add("80 30 2 2 50 50 10 10 255 65280");
        for (int i = 0; i < 2000; ++i) {
            const int x = i % 76, y = (i / 76) % 28;
            std::string line = std::to_string(1 + i % 60) + " 16 4 4 16 " + std::to_string(x) + " "
                             + std::to_string(y) + " " + std::to_string(x + 4) + " " + std::to_string(y + 2) + " 1";
            if (i % 3 == 0)
                line += " 50 20 30 12";
            skin.Add(line);
        }
        skin.SaveToFile(skinPath);
        SaveSkinPicture(panelPicture(), SkinPicturePath(skinPath));
    }

    // A busy picture, so that decoding costs what a real panel photo costs.
    static QImage panelPicture()
    {
        QImage image(4000, 1500, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, 0, 1500);
        g.setColorAt(0, QColor(70, 72, 78));
        g.setColorAt(1, QColor(30, 32, 36));
        p.fillRect(image.rect(), g);
        QRandomGenerator random(7);
        for (int i = 0; i < 3000; ++i) {
            const QColor c(random.bounded(256), random.bounded(256), random.bounded(256));
            p.setPen(c.darker());
            p.setBrush(c);
            const int x = random.bounded(4000), y = random.bounded(1500);
            if (i % 2)
                p.drawRoundedRect(x, y, 20 + random.bounded(80), 20 + random.bounded(60), 6, 6);
            else
                p.drawEllipse(QPoint(x, y), 10 + random.bounded(40), 10 + random.bounded(40));
        }
        p.end();
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int n = static_cast<int>(random.bounded(17)) - 8;
                const QRgb v = line[x];
                line[x] = qRgb(qBound(0, qRed(v) + n, 255), qBound(0, qGreen(v) + n, 255), qBound(0, qBlue(v) + n, 255));
            }
        }
        return image;
    }
};

Fixture *fixture = nullptr;

void DecodeJpegOnly(benchmark::State &state)
{
    const QString path = QString::fromStdString(SkinPicturePath(fixture->skinPath));
    for (auto _ : state) {
        QImageReader reader(path, "jpeg");
        QImage image;
        if (!reader.read(&image))
            state.SkipWithError("the picture did not decode");
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(DecodeJpegOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void OpenSkin(benchmark::State &state)
{
    for (auto _ : state) {
        TStringList lines;
        lines.LoadFromFile(fixture->skinPath);
        TSkin skin = ReadSkin(lines, fixture->catalogue);
        if (skin.Items.size() != 2000)
            state.SkipWithError("items were lost");
        QImage image = LoadSkinPicture(SkinPicturePath(fixture->skinPath));
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(OpenSkin)->Unit(benchmark::kMillisecond)->UseRealTime();

// Passes every run on to the console and keeps the mean time of each.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Fixture f;
    fixture = &f;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto decode = reporter.times.find("DecodeJpegOnly"), open = reporter.times.find("OpenSkin");
    if (decode != reporter.times.end() && open != reporter.times.end() && decode->second > 0)
        std::printf("open skin / decode picture = %.3f (aim: at most 1.15)\n", open->second / decode->second);
    benchmark::Shutdown();
    return 0;
}
