/*
 * Times a list of 25,000 defects being added one by one to a model with a visible tree view, saved
 * as XML, and loaded back into such a view. The same generated defects feed all three
 * measurements. Where a view is involved, pending events are processed inside the timed part, so
 * its layout and painting count as well.
 */
#include "Source/DefectInfo.h"
#include "Source/LoadFromXmlImpl.h"
#include "Source/SaveAsXmlImpl.h"
#include "Source/TreeModel.h"
#include "QtBenchmarkMain.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A full automatic-detection result on a 5-megapixel sensor.
const int SENSOR_WIDTH = 2592;
const int SENSOR_HEIGHT = 1944;
const int DEFECTS = 25000;

// Steps coprime to the sensor size spread distinct pixels over the whole sensor.
QVector<DefectInfo> detectionResult()
{
    QVector<DefectInfo> list;
    list.reserve(DEFECTS);
    const qint64 pixels = qint64(SENSOR_WIDTH) * SENSOR_HEIGHT;
    for (int i = 0; i < DEFECTS; ++i)
    {
        // The last index, 24999, gives pixel 4,974,801, which is x 753 and y 1919. That is below
        // the 5,038,848 pixels of the sensor, so the remainder never wraps and no pixel repeats.
        const qint64 pixel = (qint64(i) * 199) % pixels;
        list.append(DefectInfo(int(pixel % SENSOR_WIDTH), int(pixel / SENSOR_WIDTH), 1, 1, 0, 0, i));
    }
    return list;
}

struct ShownList
{
    ShownList()
    {
        view.setModel(&model);
        view.resize(400, 600);
        view.show();
        QApplication::processEvents();
    }

    TreeModel model;
    // Declared after the model, so it is destroyed first and never outlives the model it shows.
    QTreeView view;
};

void BM_AddDefectsToShownList(benchmark::State& state)
{
    const QVector<DefectInfo> defects = detectionResult();
    ShownList list;
    for (auto _ : state)
    {
        // Emptying the list and letting the view settle are preparation, so they stay out of the
        // time.
        state.PauseTiming();
        list.model.clear();
        QApplication::processEvents();
        state.ResumeTiming();
        for (const DefectInfo& d : defects)
        {
            list.model.addDefectItem(d.x, d.y, d.width, d.height, d.type, 0);
        }
        QApplication::processEvents();
    }
    state.counters["rows"] = list.model.rowCount();
}
BENCHMARK(BM_AddDefectsToShownList)->Unit(benchmark::kMillisecond);

void BM_SaveXml(benchmark::State& state)
{
    const QVector<DefectInfo> defects = detectionResult();
    QTemporaryDir dir;
    const QString path = dir.filePath("defects.xml");
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(SaveAsXmlImpl(path, defects));
    }
}
BENCHMARK(BM_SaveXml)->Unit(benchmark::kMillisecond);

void BM_LoadXmlIntoShownList(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defects.xml");
    SaveAsXmlImpl(path, detectionResult());
    ShownList list;
    bool loaded = false;
    for (auto _ : state)
    {
        loaded = LoadFromXmlImpl(path, &list.model, SENSOR_WIDTH, SENSOR_HEIGHT, {0, 1, 2, 3, 4, 5});
        QApplication::processEvents();
    }
    // Every iteration loads into the same model, so this count holds only if a load replaces the
    // rows rather than appending to them.
    if (!loaded || list.model.rowCount() != DEFECTS)
    {
        state.SkipWithError("the saved list did not load");
    }
}
BENCHMARK(BM_LoadXmlIntoShownList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
