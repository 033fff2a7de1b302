/*
 * Times a refresh of the overview miniature for a 5472 x 3648 image: with no defects, with 25000,
 * and with 25000 while the panel is hidden. Both benchmarks build a ShownOverview, whose
 * constructor lays out and shows the widgets before timing starts, then call its refresh in the
 * loop. That loop processes no events, so the figure covers the work done inside the three label
 * calls.
 */
#include "Source/CustomLabelView.h"
#include "Source/DefectInfo.h"
#include "Source/OverviewPanel.h"
#include "QtBenchmarkMain.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

// A 20-megapixel frame with a full automatic-detection result on it.
const int FRAME_WIDTH = 5472;
const int FRAME_HEIGHT = 3648;
const int DEFECTS = 25000;

QVector<DefectInfo> detectionResult()
{
    QVector<DefectInfo> list;
    list.reserve(DEFECTS);
    // The products below reach about 2 * 10^10, beyond a 32-bit int, so the index arithmetic is
    // done in qint64.
    const qint64 pixels = qint64(FRAME_WIDTH) * FRAME_HEIGHT;
    for (int i = 0; i < DEFECTS; ++i)
    {
        // Steps coprime to the frame size spread distinct pixels over the whole frame.
        const qint64 pixel = (qint64(i) * 7919 * 101) % pixels;
        // For i = 1 the pixel is 799819, which lands at column 907, row 146.
        list.append(DefectInfo(int(pixel % FRAME_WIDTH), int(pixel / FRAME_WIDTH), 1, 1, 0, i % 3 == 0 ? 1 : 0, i));
    }
    return list;
}

QPixmap frame()
{
    QImage image(FRAME_WIDTH, FRAME_HEIGHT, QImage::Format_RGB32);
    for (int y = 0; y < FRAME_HEIGHT; ++y)
    {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < FRAME_WIDTH; ++x)
        {
            const int v = (x * 7 + y * 13) & 0x3f;
            line[x] = qRgb(v, v, v);
        }
    }
    return QPixmap::fromImage(image);
}

// The overview as the main window sizes it for this frame: the largest panel of at most 500 pixels wide.
struct ShownOverview
{
    ShownOverview()
    {
        window.resize(1600, 1000);
        // Rounding up keeps the width within 500: (5472 + 499) / 500 = 11, giving at most 497 x
        // 331.
        const int divider = (FRAME_WIDTH + 499) / 500;
        panel.SetMinimumSizes(300, 300);
        panel.SetMaximumSizes(FRAME_WIDTH / divider, FRAME_HEIGHT / divider);
        panel.SetImageRatio(FRAME_WIDTH, FRAME_HEIGHT);
        const QPoint size = panel.GetMaximumSizes();
        panel.setGeometry(1600 - size.x() - 15, 1000 - size.y() - 15, size.x(), size.y());
        label->UpdateScreenSizes(FRAME_WIDTH, FRAME_HEIGHT);
        window.show();
        QApplication::processEvents();
    }

    // What the main window's overview refresh hands the miniature.
    void refresh(const QVector<DefectInfo>& defects)
    {
        label->ChangeRect(1200, 900, 800, 500);
        label->UpdatePixelList(defects);
        label->SetPixmap(image);
    }

    // Declaration order matters: panel's initialiser uses window and label, and reverse
    // destruction removes panel before window.
    QWidget window;
    CustomLabelView* label = new CustomLabelView(nullptr, 0, 0);
    OverviewPanel panel{&window, label};
    QPixmap image = frame();
};

void BM_OverviewRefresh(benchmark::State& state)
{
    ShownOverview overview;
    const QVector<DefectInfo> defects = state.range(0) ? detectionResult() : QVector<DefectInfo>();
    for (auto _ : state)
    {
        overview.refresh(defects);
    }
    state.counters["marks"] = defects.size();
}
BENCHMARK(BM_OverviewRefresh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OverviewRefreshWhileHidden(benchmark::State& state)
{
    ShownOverview overview;
    // Hidden only after the constructor has shown it, so the setup matches BM_OverviewRefresh with
    // Arg(1).
    overview.panel.hide();
    const QVector<DefectInfo> defects = detectionResult();
    for (auto _ : state)
    {
        overview.refresh(defects);
    }
}
BENCHMARK(BM_OverviewRefreshWhileHidden)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
