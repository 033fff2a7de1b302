#ifndef DPAL_CORRECTIONSET_H
#define DPAL_CORRECTIONSET_H

#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>

#include <map>
#include <string>
#include <vector>

namespace QRV {
namespace DPC {

// A named correction set of a camera with the conditions it was taken under.
class CorrectionSet
{
public:
    explicit CorrectionSet(std::string name);

    std::string getName() const;

    void setMetadata(const std::string& key, double value);
    boost::optional<double> getMetadata(const std::string& key) const;
    std::size_t getMetadataSize() const;
    std::map<std::string, double> getAllMetadata() const;
    void clearAllMetadata();

    bool operator==(const CorrectionSet& other) const;
    bool operator!=(const CorrectionSet& other) const;

private:
    std::string m_name;
    std::map<std::string, double> m_metadata;
};

using CorrectionSetPtr = boost::shared_ptr<CorrectionSet>;
using CorrectionSetList = std::vector<CorrectionSetPtr>;

} // namespace DPC
} // namespace QRV

#endif
