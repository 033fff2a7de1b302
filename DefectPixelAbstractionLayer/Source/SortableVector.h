#ifndef DPAL_SORTABLEVECTOR_H
#define DPAL_SORTABLEVECTOR_H

#include <algorithm>
#include <vector>

namespace QRV {
namespace DPC {

// A vector kept sorted by insert_sorted; equal elements keep their order of insertion.
template <typename T>
class SortableVector
{
public:
    void insert_sorted(const T& element)
    {
        items.insert(std::upper_bound(items.begin(), items.end(), element), element);
    }

    std::vector<T> items;
};

} // namespace DPC
} // namespace QRV

#endif
