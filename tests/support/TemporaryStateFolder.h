#ifndef TESTS_SUPPORT_TEMPORARYSTATEFOLDER_H
#define TESTS_SUPPORT_TEMPORARYSTATEFOLDER_H

#include <string>

namespace TestSupport
{

// A fresh folder that is the virtual cameras' state directory while this object lives; removed afterwards.
class TemporaryStateFolder
{
public:
    TemporaryStateFolder();
    ~TemporaryStateFolder();

    TemporaryStateFolder(const TemporaryStateFolder&) = delete;
    TemporaryStateFolder& operator=(const TemporaryStateFolder&) = delete;

    const std::string& Path() const;

private:
    std::string path;
    std::string previous;
};

}

#endif
