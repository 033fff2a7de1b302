#ifndef TARVELLO_TESTS_DEFECTLISTTESTSUPPORT_H
#define TARVELLO_TESTS_DEFECTLISTTESTSUPPORT_H

#include "Source/TreeModel.h"

#include <QColor>
#include <QObject>
#include <QRect>
#include <QVector>

#include <algorithm>
#include <ostream>
#include <set>
#include <utility>
#include <tuple>

struct OverlayRect
{
    QRect rect;
    int pen; // 0 blue (added here), 1 green (from the camera), anything else the default pen

    bool operator==(const OverlayRect& other) const { return rect == other.rect && pen == other.pen; }
};

inline std::ostream& operator<<(std::ostream& out, const OverlayRect& r)
{
    return out << "(" << r.rect.x() << "," << r.rect.y() << "," << r.rect.width() << "," << r.rect.height()
               << " pen " << r.pen << ")";
}

inline std::ostream& operator<<(std::ostream& out, const DefectInfo& d)
{
    return out << "{" << d.x << "," << d.y << "," << d.width << "," << d.height << " type " << d.type << " color "
               << d.color << " index " << d.index << "}";
}

using CoveredPixel = std::pair<int, int>;

// The sensor pixels the records cover, each once: lists are compared by what the camera would correct.
inline std::set<CoveredPixel> coveredPixels(const QVector<DefectInfo>& list)
{
    std::set<CoveredPixel> pixels;
    for (const DefectInfo& d : list)
    {
        const int width = d.type == DefectCodes::SINGLE_PIXEL ? 1 : std::max(d.width, 1);
        const int height = d.type == DefectCodes::SINGLE_PIXEL ? 1 : std::max(d.height, 1);
        for (int y = d.y; y < d.y + height; ++y)
        {
            for (int x = d.x; x < d.x + width; ++x)
            {
                pixels.insert({x, y});
            }
        }
    }
    return pixels;
}

// The same for sensor defects, read into a list as the window reads a set.
inline std::set<CoveredPixel> coveredPixels(const QRV::DPC::SensorDefectList& defects, int sensorWidth, int sensorHeight)
{
    TreeModel model;
    model.setupModelData(defects, sensorWidth, sensorHeight);
    return coveredPixels(model.getDefectList());
}

// Behaves like the image view's overlay and the panel's counter, driven only by the model's signals.
class FakeOverlay
{
public:
    explicit FakeOverlay(TreeModel& model)
    {
        QObject::connect(&model, &TreeModel::SendPointToRect,
                         [this](const QRect& rect, int type) { rects.append({rect, type}); });
        QObject::connect(&model, &TreeModel::SendIndexToDelete, [this](int index) {
            if (index >= 0 && index < rects.size())
            {
                rects.remove(index);
            }
        });
        QObject::connect(&model, &TreeModel::SendClearingList, [this]() { rects.clear(); });
        QObject::connect(&model, &TreeModel::SendNewPixelPoint, [this](QRect& rect, int, int index) {
            if (index >= 0 && index < rects.size())
            {
                rects[index] = {rect, 0};
            }
        });
        QObject::connect(&model, &TreeModel::SendNumberOfDefects, [this](int number) { count = number; });
    }

    QVector<OverlayRect> rects;
    int count = 0;
};

// The rectangle and colour of one defect row, read through the model's public interface only.
inline OverlayRect rowRect(const TreeModel& model, const QModelIndex& row)
{
    auto value = [&](int child) { return model.data(model.index(child, 2, row), Qt::DisplayRole).toInt(); };
    const QColor colour = model.data(row, Qt::ForegroundRole).value<QColor>();
    const int pen = colour == QColor(57, 130, 223) ? 0 : (colour == QColor(37, 171, 37) ? 1 : -1);
    return {QRect(value(0), value(1), value(2), value(3)), pen};
}

// A cluster row's children are defect rows, which have children of their own.
inline bool isClusterRow(const TreeModel& model, const QModelIndex& row)
{
    return model.rowCount(row) == 0 || model.rowCount(model.index(0, 0, row)) > 0;
}

// What the overlay must hold: one rectangle per listed defect, cluster pixels in place of their row.
inline QVector<OverlayRect> expectedOverlay(const TreeModel& model)
{
    QVector<OverlayRect> rects;
    for (int r = 0; r < model.rowCount(); ++r)
    {
        const QModelIndex row = model.index(r, 0);
        if (!isClusterRow(model, row))
        {
            rects.append(rowRect(model, row));
            continue;
        }
        for (int p = 0; p < model.rowCount(row); ++p)
        {
            rects.append(rowRect(model, model.index(p, 0, row)));
        }
    }
    return rects;
}

#endif
